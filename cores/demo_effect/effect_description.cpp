/*
 * Fills in the hook's description of the effect: names, versions, saved state layout, channel
 * layouts, editor size and category. It only sets fields on the object passed in and keeps nothing
 * itself.
 */
#include "effect_description.h"

#include "effect_parameters.h"
#include "parameter_panel.h"
#include "qvcore/product_version.h"
#include "qvcore/subcategory_mask.h"

using namespace qvcore;

void DescribeEffect(CoreDescription& description)
{
    description.setText(DescriptionField::VendorName, "Quorvel");
    description.setText(DescriptionField::ProductName, "QvDemoEffect");
    description.setText(DescriptionField::LegacyStateText, "demo");
    description.setText(DescriptionField::PluginName, "Demo Effect");
    description.setText(DescriptionField::VersionText, "1.0.0");
    // Carries the same version as the text above, so the two have to change together.
    description.setUint32(DescriptionField::ProductVersion, ProductVersionNumber(1, 0, 0));
    // The layout id and version are the constants that demo_effect.cpp puts into kEffectIdentity;
    // sharing them keeps the description and the core in agreement about saved states.
    description.setUint32(DescriptionField::StateLayoutId, kEffectStateLayoutId);
    description.setUint32(DescriptionField::StateLayoutVersion, kEffectStateLayoutVersion);
    description.setInt32(DescriptionField::SeparateController, 1);
    description.setInt32(DescriptionField::StereoLayout, 1);
    description.setInt32(DescriptionField::MonoLayout, 1);
    // A mono source into a stereo track: the hook feeds both channels, processed as stereo.
    description.setInt32(DescriptionField::MonoToStereoLayout, 1);
    description.setInt32(DescriptionField::LogarithmicCurves, 1);  // the Tone control
    description.setInt32(DescriptionField::DefaultChannelFormat, 1);
    description.setInt32(DescriptionField::DefaultEditorWidth, kPanelWidth);
    // Builds a temporary parameter set just for its count, so the default height follows when a
    // parameter is added.
    description.setInt32(DescriptionField::DefaultEditorHeight, PanelHeight(EffectParameters().count()));
    description.setText(DescriptionField::MutexNamePart, "DemoEffect");
    description.setUint32(DescriptionField::ClassCode, 0x44454658);
    description.setUint32(DescriptionField::SubcategoryMask, SubcategoryBit::Distortion | SubcategoryBit::Filter);
    description.setText(DescriptionField::IdentifierName, "DemoEffct");
}
