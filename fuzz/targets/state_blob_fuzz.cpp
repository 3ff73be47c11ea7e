// A state blob read back from the host, judged against a core's description: which way it goes
// to the core, and the legacy rule for an older product's layout identifiers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "hook/state_blob.h"

using namespace qvcore;

namespace {

// The legacy rule read from the product version's decimal digits.
bool ReferenceLegacyAccepts(std::string_view marker, uint32_t version, uint32_t layoutId)
{
    // Only the first character of the marker matters; an empty one is ruled out before it is
    // indexed.
    if (marker.empty() || marker[0] != 'A')
        return false;
    std::string digits = std::to_string(version);
    int major, minor, patch;
    // Below 10000 each part is one digit: 9010 reads as 9, 0, 1 and passes, while 9020 has patch 2
    // and fails. The string has at most four digits here, so the padding count cannot go below
    // zero.
    if (version < 10000) {
        digits.insert(0, 4 - digits.size(), '0');  // "mnp" and an ignored last digit
        major = digits[0] - '0';
        minor = digits[1] - '0';
        patch = digits[2] - '0';
    } else {
        // Adds five or six zeros, which makes the length even and leaves at least six digits to
        // cut from. 90001 becomes "0000090001", whose last three pairs are 09, 00 and 01, so it
        // passes; 90100 ends in 09, 01, 00 and fails on the minor part.
        digits.insert(0, 6 - digits.size() % 2, '0');  // whole pairs, the last three count
        const size_t last = digits.size();
        major = std::stoi(digits.substr(last - 6, 2));
        minor = std::stoi(digits.substr(last - 4, 2));
        patch = std::stoi(digits.substr(last - 2, 2));
    }
    return major == 9 && minor == 0 && patch < 2 && (layoutId == 9000 || layoutId == 9010);
}

uint32_t LittleEndianAt(const uint8_t* b)
{
    // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

void PutLittleEndian(uint8_t* b, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[i] = uint8_t(value >> (8 * i));
}

}  // namespace

// Builds a description and a blob from the input, then compares the classification with an answer
// worked out here from the header fields and the reference rule.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // Half the time one of 9000, 9010 and 9020: two identifiers that the legacy rule takes and one
    // that it refuses.
    const uint32_t layoutId = input.ConsumeBool() ? 9000 + 10 * input.ConsumeIntegralInRange(0, 2)
                                                  : input.ConsumeIntegral<uint32_t>();
    const uint32_t layoutVersion = input.ConsumeIntegral<uint32_t>();
    // This range straddles the accepted four-digit versions, 9000 to 9019, so both edges are
    // tried.
    const uint32_t productVersion = input.ConsumeBool() ? input.ConsumeIntegralInRange<uint32_t>(8990, 9030)
                                                        : input.ConsumeIntegral<uint32_t>();
    const std::string marker = input.ConsumeRandomLengthString(80);
    // Choices that steer the header towards the current layout, so that every way is reached.
    const bool currentId = input.ConsumeBool();
    const bool currentVersion = input.ConsumeBool();
    const bool consistentSize = input.ConsumeBool();
    std::vector<uint8_t> blob = input.ConsumeRemainingBytes<uint8_t>();

    CoreDescription description{};
    description.setUint32(DescriptionField::StateLayoutId, layoutId);
    description.setUint32(DescriptionField::StateLayoutVersion, layoutVersion);
    description.setUint32(DescriptionField::ProductVersion, productVersion);
    // The core's text as it stands in its field, terminated or not.
    std::memcpy(description.bytes + DescriptionField::LegacyStateText.offset, marker.data(),
                std::min<size_t>(marker.size(), DescriptionField::LegacyStateText.extent));
    // The reference judges the text the description gives back, not the input marker, because the
    // copy stops at the field's extent and may have cut a longer marker.
    const std::string_view storedMarker = description.legacyStateText();
    FUZZ_CHECK(storedMarker.size() <= DescriptionField::LegacyStateText.extent);

    // The header fields are patched only when a whole header is there, since the writes go to
    // offsets 0, 4 and 8. The size is written last and counts the payload without the header.
    if (blob.size() >= kStateBlobHeaderSize) {
        if (currentId)
            PutLittleEndian(blob.data(), layoutId);
        if (currentVersion)
            PutLittleEndian(blob.data() + 4, layoutVersion);
        if (consistentSize)
            PutLittleEndian(blob.data() + 8, uint32_t(blob.size() - kStateBlobHeaderSize));
    }

    const StateHandOver way = ClassifyStateBlob(description, blob.data(), blob.size());
    // A blob without a full header must be classed as too short, and leaving here keeps the header
    // reads below inside the buffer.
    if (blob.size() < kStateBlobHeaderSize) {
        FUZZ_CHECK(way == StateHandOver::TooShort);
        return 0;
    }
    const StateBlobHeader header = ReadStateBlobHeader(blob.data());
    FUZZ_CHECK(header.layoutId == LittleEndianAt(blob.data()));
    FUZZ_CHECK(header.layoutVersion == LittleEndianAt(blob.data() + 4));
    FUZZ_CHECK(header.payloadSize == LittleEndianAt(blob.data() + 8));

    // The legacy rule is applied to the identifier in the blob, which may differ from the one in
    // the description.
    const bool legacy = ReferenceLegacyAccepts(storedMarker, productVersion, header.layoutId);
    FUZZ_CHECK(LegacyLayoutIdAccepted(description, header.layoutId) == legacy);

    // The sum is made in 64 bits: a payload size near 0xFFFFFFFF plus the header would wrap in 32
    // bits and could match a small blob.
    const bool current = (header.layoutId == layoutId || legacy) && header.layoutVersion == layoutVersion &&
                         uint64_t{header.payloadSize} + kStateBlobHeaderSize == blob.size();
    // A mismatch in identifier, version or size means that the blob goes over raw. When all three
    // agree, a header with nothing behind it counts as empty, and anything longer as a payload.
    if (!current)
        FUZZ_CHECK(way == StateHandOver::Raw);
    else
        FUZZ_CHECK(way == (blob.size() == kStateBlobHeaderSize ? StateHandOver::Empty : StateHandOver::Payload));
    return 0;
}
