#include "entry/class_id.h"

#include "pluginterfaces/base/funknown.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ClassId, WorkedExampleGivesTextAndComLayoutBytes)
{
    EXPECT_EQ(ClassIdText(0x565354, 0x01020304, "ABC"), "56535401020304414243000000000000");
    const ClassIdBytes expected = {0x01, 0x54, 0x53, 0x56, 0x03, 0x02, 0x41, 0x04,
                                   0x42, 0x43, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(DeriveClassId(0x565354, 0x01020304, "ABC"), expected);
}

struct TextCase
{
    uint32_t prefix;
    uint32_t classCode;
    std::string_view name;
    const char* text;
};

TEST(ClassId, NameContributesExactlyItsFirstNineBytesPaddedWithZeros)
{
    const TextCase cases[] = {
        {kControllerClassPrefix, 0, "", "56534500000000000000000000000000"},
        {kProcessorClassPrefix, 0xFFFFFFFF, "123456789", "565354FFFFFFFF313233343536373839"},
        {kAraFactoryClassPrefix, 0xA0B0C0D, "123456789ABCDEF", "5653410A0B0C0D313233343536373839"},
        // Bytes above 0x7F are two digits each, not sign-extended.
        {kProcessorClassPrefix, 1, "\xC3\xA9t\xC3\xA9", "56535400000001C3A974C3A900000000"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ClassIdText(c.prefix, c.classCode, c.name), c.text) << c.name;
}

// The identifiers must be the ones the SDK's own FUID::fromString makes of the same text on
// Windows, since hosts compare them with identifiers saved by other builds.
TEST(ClassId, BytesMatchTheSdkParsingOfTheSameText)
{
    const char* texts[] = {"56535401020304414243000000000000", "565345FFFFFFFF313233343536373839",
                           "5653410A0B0C0D80C3A974C3A9FEDCBA", "00000000000000000000000000000000"};
    for (const char* text : texts) {
        Steinberg::FUID sdk;
        ASSERT_TRUE(sdk.fromString(text)) << text;
        const ClassIdBytes ours = ClassIdFromText(text);
        EXPECT_EQ(std::memcmp(ours.data(), sdk.toTUID(), 16), 0) << text;
    }
}

}  // namespace
