#include "description.h"

#include "qvcore/channel_count.h"
#include "qvcore/product_version.h"

using namespace qvcore;

void DescribeProduct(CoreDescription& description)
{
    description.setText(DescriptionField::VendorName, "My Company");
    description.setText(DescriptionField::ProductName, "MyDrums");  // window class and bus names
    description.setText(DescriptionField::PluginName, "My Drums");  // what hosts list
    description.setText(DescriptionField::VersionText, "1.0.0");
    description.setUint32(DescriptionField::ProductVersion, ProductVersionNumber(1, 0, 0));
    description.setUint32(DescriptionField::StateLayoutId, kStateLayoutId);
    description.setUint32(DescriptionField::StateLayoutVersion, kStateLayoutVersion);
    // An instrument: MIDI in, the main stereo mix out, and the kick alone on an auxiliary stereo
    // output ("Aux 1" in the host's mixer).
    description.setInt32(DescriptionField::Instrument, 1);
    description.setInt32(DescriptionField::StereoLayout, 1);
    description.setInt32(DescriptionField::DefaultChannelFormat, ChannelFormat::Stereo);
    description.setUint32(DescriptionField::AuxOutputCount, 1);
    // Without the edit controller hosts show no parameters.
    description.setInt32(DescriptionField::SeparateController, 1);
    // No editor of its own: hosts show their generic panel of the parameters.
    description.setInt32(DescriptionField::NoEditor, 1);
    // The class identifiers come from these two: give every product its own pair (make-product.sh
    // refuses the template's own).
    description.setUint32(DescriptionField::ClassCode, 0x4D794472);
    description.setText(DescriptionField::IdentifierName, "MyDrums");
}
