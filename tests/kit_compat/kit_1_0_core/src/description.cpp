#include "description.h"

#include "qvcore/channel_count.h"
#include "qvcore/product_version.h"
#include "qvcore/subcategory_mask.h"

void DescribeProduct(CoreDescription& description)
{
    description.setText(DescriptionField::VendorName, "My Company");
    description.setText(DescriptionField::ProductName, "MyTremolo");  // window class and bus names
    description.setText(DescriptionField::PluginName, "My Tremolo");  // what hosts list
    description.setText(DescriptionField::VersionText, "1.0.0");
    description.setUint32(DescriptionField::ProductVersion, ProductVersionNumber(1, 0, 0));
    description.setUint32(DescriptionField::StateLayoutId, kStateLayoutId);
    description.setUint32(DescriptionField::StateLayoutVersion, kStateLayoutVersion);
    // Without the edit controller hosts show no parameters.
    description.setInt32(DescriptionField::SeparateController, 1);
    // No editor of its own: hosts show their generic panel of the parameters.
    description.setInt32(DescriptionField::NoEditor, 1);
    description.setInt32(DescriptionField::StereoLayout, 1);
    description.setInt32(DescriptionField::DefaultChannelFormat, ChannelFormat::Stereo);
    description.setUint32(DescriptionField::SubcategoryMask, SubcategoryBit::Modulation);
    // The class identifiers come from these two: give every product its own pair.
    description.setUint32(DescriptionField::ClassCode, 0x4D795472);
    description.setText(DescriptionField::IdentifierName, "MyTremolo");
}
