/*
 * Builds the list of products that the host tests run on. Most are the test core under different
 * descriptions, each setting the layouts, auxiliary buses and instrument flag it is to show; the
 * rest name other core files and carry no description. The list is made on the first request and
 * then shared, so references to it stay good for the whole run. Helpers for gtest turn a product
 * into a test name and a readable message.
 */
#include "conformance_products.h"

#include <cstring>

#include "speaker_layouts.h"

using namespace qvcore;

namespace Conformance {

namespace {

CoreDescription Described(const char* name, uint32_t classCode)
{
    // The description starts zeroed, so a product offers no layout and no auxiliary bus until the
    // caller sets one.
    CoreDescription description{};
    description.setText(DescriptionField::VendorName, "Quorvel Test");
    description.setText(DescriptionField::PluginName, name);
    description.setText(DescriptionField::VersionText, "1.0.0");
    description.setUint32(DescriptionField::ClassCode, classCode);
    description.setText(DescriptionField::IdentifierName, "CONFORM");
    description.setInt32(DescriptionField::SeparateController, 1);
    return description;
}

Product TestCoreProductOf(const char* name, CoreDescription description)
{
    // Mono is chosen only when neither stereo nor mono-to-stereo is offered beside it.
    // MonoSideChain offers mono and stereo and so gets the stereo setting, while MonoInstrument,
    // with mono alone, gets the mono one.
    const bool mono = description.int32At(DescriptionField::MonoLayout) != 0 &&
                      description.int32At(DescriptionField::StereoLayout) == 0 &&
                      description.int32At(DescriptionField::MonoToStereoLayout) == 0;
    return Product{name, "test_core.dll", mono ? "FixedChannelConfig:mono" : "FixedChannelConfig:stereo", description};
}

std::vector<Product> MakeProducts()
{
    std::vector<Product> products;
    // Counted up before each use, here and inside the lambda, so the first product gets 0x436F6E01
    // and no two test-core products share a class code.
    uint32_t classCode = 0x436F6E00;
    // Captures the counter by reference; a copy would hand the same code to several products.
    auto effect = [&](const char* name, std::initializer_list<uint32_t> layouts) {
        CoreDescription description = Described(name, ++classCode);
        for (uint32_t flag : layouts)
            description.setInt32(flag, 1);
        return description;
    };
    namespace F = DescriptionField;

    // One product per layout row, alone.
    const char* const rowNames[] = {"Mono",      "MonoToStereo", "Stereo",    "LRC",     "LRS",
                                    "LRCS",      "Quad",         "Surround50", "Surround51", "Surround70",
                                    "Surround70SDDS", "Surround702", "Surround71", "Surround71SDDS", "Surround91"};
    // Names and rows are paired by index, and the loop runs to the number of rows. A row added to
    // LayoutRows therefore needs its name at the same position in rowNames.
    for (size_t i = 0; i < LayoutRows().size(); ++i)
        products.push_back(TestCoreProductOf(rowNames[i], effect(rowNames[i], {LayoutRows()[i].flag})));

    // Stereo with mono and 5.1, and a stereo side-chain: the layout Steinberg's validator failed.
    CoreDescription sideChain = effect("SideChain", {F::MonoLayout, F::StereoLayout, F::Surround51Layout});
    // Set on the local description before the push, because the product takes its own copy and
    // later changes would not reach it.
    sideChain.setUint32(F::AuxInputCount, 1);
    products.push_back(TestCoreProductOf("SideChain", sideChain));

    CoreDescription monoSideChain = effect("MonoSideChain", {F::StereoLayout, F::MonoLayout});
    monoSideChain.setUint32(F::AuxInputCount, 1);
    // Differs from SideChain in this flag, which asks for the auxiliary input as one channel.
    monoSideChain.setInt32(F::AuxInputsAsOneChannel, 1);
    products.push_back(TestCoreProductOf("MonoSideChain", monoSideChain));

    // Every row at once: each request of a host can be met.
    CoreDescription everyRow = Described("EveryRow", ++classCode);
    for (const LayoutRow& row : LayoutRows())
        everyRow.setInt32(row.flag, 1);
    everyRow.setInt32(F::EffectTakesMidi, 1);
    products.push_back(TestCoreProductOf("EveryRow", everyRow));

    CoreDescription instrument = Described("Instrument", ++classCode);
    instrument.setInt32(F::Instrument, 1);
    instrument.setInt32(F::StereoLayout, 1);
    instrument.setUint32(F::AuxOutputCount, 2);
    products.push_back(TestCoreProductOf("Instrument", instrument));

    // Mono is its only layout, so this instrument covers the mono main output that the one above,
    // with stereo only, cannot show.
    CoreDescription monoInstrument = Described("MonoInstrument", ++classCode);
    monoInstrument.setInt32(F::Instrument, 1);
    monoInstrument.setInt32(F::MonoLayout, 1);
    monoInstrument.setUint32(F::AuxOutputCount, 1);
    products.push_back(TestCoreProductOf("MonoInstrument", monoInstrument));

    // The empty description tells the loader to leave the test core alone, and the check of the
    // told channel format then passes without comparing anything.
    products.push_back(Product{"DemoEffect", "demo_effect.dll", "FixedChannelConfig:stereo|CoreConfig:edition=demo", {}});
    products.push_back(Product{"DemoSynth", "demo_synth.dll", "FixedChannelConfig:stereo|CoreConfig:edition=demo", {}});
    products.push_back(Product{"Template", "template_core.dll", "FixedChannelConfig:stereo", {}});
    products.push_back(Product{"InstrumentTemplate", "template_instrument.dll", "FixedChannelConfig:stereo", {}});
    return products;
}

}  // namespace

const std::vector<Product>& ConformanceProducts()
{
    static const std::vector<Product> products = MakeProducts();
    return products;
}

std::vector<ParameterDescription> TestCoreParameters()
{
    // Both entries start value-initialised, so what is not assigned below, such as the minimum of
    // "Depth", keeps its initial value.
    std::vector<ParameterDescription> parameters(2);
    std::strcpy(parameters[0].name, "Gain");
    std::strcpy(parameters[0].unit, "dB");
    parameters[0].automatable = 1;
    parameters[0].minimum = -24.0f;
    parameters[0].maximum = 12.0f;
    parameters[0].curve = 1;
    std::strcpy(parameters[1].name, "Depth");
    parameters[1].automatable = 1;
    parameters[1].maximum = 1.0f;
    parameters[1].defaultValue = 0.5f;
    parameters[1].curve = 1;
    return parameters;
}

// gtest accepts only letters, digits and underscores in these names and wants them unique, so
// product names must keep to that.
std::string ProductLabel(const ::testing::TestParamInfo<Product>& info) { return info.param.name; }

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Product.
void PrintTo(const Product& product, std::ostream* out) { *out << product.name << " (" << product.coreFile << ")"; }

}  // namespace Conformance
