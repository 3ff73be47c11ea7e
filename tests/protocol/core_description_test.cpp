#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qvcore/core_description.h"

using namespace qvcore;

namespace {

// Texts end at their first NUL, or at the end of their field when the core left none: never
// in the next field, never past the record.
TEST(CoreDescription, TextsStopAtTheirNulOrTheirFieldsEnd)
{
    const DescriptionText fields[] = {
        DescriptionField::VendorName, DescriptionField::ProductName, DescriptionField::LegacyStateText,
        DescriptionField::PluginName, DescriptionField::VersionText, DescriptionField::MutexNamePart,
        DescriptionField::IdentifierName,
    };
    CoreDescription description;
    // No NUL is left anywhere, so only the extent can end a text.
    std::memset(description.bytes, 'x', sizeof description.bytes);
    for (const DescriptionText field : fields) {
        EXPECT_EQ(description.text(field).size(), field.extent) << field.offset;
    }
    description.bytes[DescriptionField::PluginName.offset + 3] = 0;
    EXPECT_EQ(description.pluginName(), "xxx");
}

TEST(CoreDescription, SetTextKeepsRoomForTheTerminator)
{
    CoreDescription description{};
    std::memset(description.bytes, 'y', sizeof description.bytes);
    description.setText(DescriptionField::ProductName, std::string(100, 'p'));
    EXPECT_EQ(description.productName(), std::string(DescriptionField::ProductName.extent - 1, 'p'));
    // The fill byte survives only if the overlong text and its terminator stayed out of this
    // field.
    EXPECT_EQ(description.bytes[DescriptionField::LegacyStateText.offset], 'y');

    // Without a new terminator after five characters, the p's of the longer text would follow.
    description.setText(DescriptionField::ProductName, "Short");
    EXPECT_EQ(description.productName(), "Short");
}

TEST(CoreDescription, NumbersAreReadAtTheirOffsets)
{
    CoreDescription description{};
    description.setUint32(DescriptionField::ClassCode, 0x12345678u);
    description.setInt32(DescriptionField::DefaultEditorHeight, -5);
    description.setInt32(DescriptionField::AuxInputsAsOneChannel, 2);  // only 1 means one channel each
    description.bytes[DescriptionField::AraFactoryDescription] = 0x5A;
    EXPECT_EQ(description.classCode(), 0x12345678u);
    EXPECT_EQ(description.defaultEditorHeight(), -5);
    EXPECT_FALSE(description.auxInputsAsOneChannel());
    EXPECT_EQ(description.araFactoryDescription()[0], 0x5A);
}

}  // namespace
