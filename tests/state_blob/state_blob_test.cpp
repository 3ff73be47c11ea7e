#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hook/state_blob.h"

using namespace qvcore;

namespace {

constexpr uint32_t kLayoutId = 0x51564C59;
constexpr uint32_t kLayoutVersion = 7;

CoreDescription Described(const char* legacyText = "", uint32_t productVersion = 0)
{
    CoreDescription description{};
    description.setUint32(DescriptionField::StateLayoutId, kLayoutId);
    description.setUint32(DescriptionField::StateLayoutVersion, kLayoutVersion);
    description.setText(DescriptionField::LegacyStateText, legacyText);
    description.setUint32(DescriptionField::ProductVersion, productVersion);
    return description;
}

// sizeField is independent of payloadBytes, so a header can claim more or less than follows it.
// With 5 payload bytes the blob is 12 + 5 = 17 bytes long, the size most rows below offer.
std::vector<uint8_t> Blob(uint32_t id, uint32_t version, uint32_t sizeField, size_t payloadBytes)
{
    std::vector<uint8_t> blob(kStateBlobHeaderSize + payloadBytes, 0xAB);
    const StateBlobHeader header{id, version, sizeField};
    std::memcpy(blob.data(), &header, sizeof header);
    return blob;
}

TEST(StateBlob, HeaderIsReadLittleEndianInOrder)
{
    // Three different values, so fields read in the wrong order would fail. The last has two
    // non-zero bytes, 0x10 then 0x20, which give 0x2010 only when the low byte comes first.
    const uint8_t bytes[12] = {1, 0, 0, 0, 2, 0, 0, 0, 0x10, 0x20, 0, 0};
    const StateBlobHeader header = ReadStateBlobHeader(bytes);
    EXPECT_EQ(header.layoutId, 1u);
    EXPECT_EQ(header.layoutVersion, 2u);
    EXPECT_EQ(header.payloadSize, 0x2010u);
}

TEST(StateBlob, ClassifiesEveryBlobShape)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> blob;
        size_t size;  // bytes offered, may be fewer than the blob holds
        StateHandOver expected;
    };
    // Serves three rows with 0, 11 and 12 bytes offered. The buffer holds 12 throughout, so the
    // result must follow the size passed in.
    const std::vector<uint8_t> empty = Blob(kLayoutId, kLayoutVersion, 0, 0);
    const std::vector<uint8_t> current = Blob(kLayoutId, kLayoutVersion, 5, 5);
    const Case cases[] = {
        {"no bytes", empty, 0, StateHandOver::TooShort},
        {"eleven bytes", empty, 11, StateHandOver::TooShort},
        {"header only", empty, 12, StateHandOver::Empty},
        {"current layout", current, current.size(), StateHandOver::Payload},
        {"older version", Blob(kLayoutId, kLayoutVersion - 1, 5, 5), 17, StateHandOver::Raw},
        {"newer version", Blob(kLayoutId, kLayoutVersion + 1, 5, 5), 17, StateHandOver::Raw},
        {"foreign identifier", Blob(kLayoutId + 1, kLayoutVersion, 5, 5), 17, StateHandOver::Raw},
        {"size field one short", Blob(kLayoutId, kLayoutVersion, 4, 5), 17, StateHandOver::Raw},
        {"size field one long", Blob(kLayoutId, kLayoutVersion, 6, 5), 17, StateHandOver::Raw},
        {"header only but size claims bytes", Blob(kLayoutId, kLayoutVersion, 3, 0), 12, StateHandOver::Raw},
    };
    const CoreDescription description = Described();
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyStateBlob(description, c.blob.data(), c.size), c.expected) << c.what;
}

TEST(StateBlob, LegacyIdentifiersOfAnOlderProduct)
{
    struct Case {
        const char* legacyText;
        uint32_t productVersion;
        uint32_t layoutId;
        bool accepted;
    };
    // Each refused row departs from an accepted one in a single respect: the text, the product
    // version or the identifier. Four-digit versions are compared without their last digit, so
    // 9019 and 9010 both count as 9.0.1, while 9029 counts as 9.0.2.
    const Case cases[] = {
        {"Arbel", 9010, 9000, true},
        {"Arbel", 9010, 9010, true},
        {"Arbel", 9010, 9020, false},
        {"arbel", 9010, 9000, false},  // the marker letter is an upper-case A
        {"", 9010, 9000, false},
        {"Arbel", 90100, 9000, false},  // 9.1.0
        {"Arbel", 90001, 9010, true},   // 9.0.1
        {"Arbel", 90002, 9010, false},  // 9.0.2
        {"Arbel", 9029, 9000, false},   // 9.0.2, last digit ignored
        {"Arbel", 9019, 9000, true},    // 9.0.1
        {"Arbel", 8010, 9000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LegacyLayoutIdAccepted(Described(c.legacyText, c.productVersion), c.layoutId), c.accepted)
            << c.legacyText << " " << c.productVersion << " " << c.layoutId;

    // An accepted legacy identifier makes a blob of the current version a payload.
    const std::vector<uint8_t> legacy = Blob(9000, kLayoutVersion, 2, 2);
    // Identifier 9000 is not the described layout's own, so only the legacy rule can make this a
    // payload. The next line offers the same bytes with another first letter in the text and gets
    // Raw.
    EXPECT_EQ(ClassifyStateBlob(Described("Arbel", 9010), legacy.data(), legacy.size()), StateHandOver::Payload);
    EXPECT_EQ(ClassifyStateBlob(Described("Brbel", 9010), legacy.data(), legacy.size()), StateHandOver::Raw);
}

}  // namespace
