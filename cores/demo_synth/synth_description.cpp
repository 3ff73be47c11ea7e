#include "synth_description.h"

#include "parameter_panel.h"
#include "qvcore/product_version.h"
#include "qvcore/subcategory_mask.h"
#include "synth_parameters.h"

using namespace qvcore;

void DescribeSynth(CoreDescription& description)
{
    description.setText(DescriptionField::VendorName, "Quorvel");
    description.setText(DescriptionField::ProductName, "QvDemoSynth");
    description.setText(DescriptionField::LegacyStateText, "demo");
    description.setText(DescriptionField::PluginName, "Demo Synth");
    description.setText(DescriptionField::VersionText, "1.0.0");
    description.setUint32(DescriptionField::ProductVersion, ProductVersionNumber(1, 0, 0));
    description.setUint32(DescriptionField::StateLayoutId, kSynthStateLayoutId);
    description.setUint32(DescriptionField::StateLayoutVersion, kSynthStateLayoutVersion);
    description.setInt32(DescriptionField::SeparateController, 1);
    description.setInt32(DescriptionField::Instrument, 1);
    description.setInt32(DescriptionField::StereoLayout, 1);
    description.setUint32(DescriptionField::AuxOutputCount, 1);  // the sub-oscillators
    description.setInt32(DescriptionField::LogarithmicCurves, 1);  // Attack and Release
    description.setInt32(DescriptionField::DefaultChannelFormat, 1);
    description.setInt32(DescriptionField::DefaultEditorWidth, kPanelWidth);
    description.setInt32(DescriptionField::DefaultEditorHeight, PanelHeight(SynthParameters().count()));
    description.setText(DescriptionField::MutexNamePart, "DemoSynth");
    description.setUint32(DescriptionField::ClassCode, 0x44454D53);
    description.setUint32(DescriptionField::SubcategoryMask, SubcategoryBit::Generator);  // an instrument says Instrument
    description.setText(DescriptionField::IdentifierName, "DemoSynth");
}
