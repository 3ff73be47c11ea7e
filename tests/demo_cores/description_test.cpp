// What the demo cores tell the hook about themselves and their parameters, and the value texts
// and conversions of their shared parameter code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "demo_core_host.h"
#include "demo_effect/effect_parameters.h"
#include "demo_synth/synth_parameters.h"
#include "parameter_set.h"

using namespace qvcore;

namespace {

// The answers expected from one core DLL. The two rows differ in every answer: the effect offers
// both mono layouts and no auxiliary output, the synth has one auxiliary output and neither mono
// layout.
struct ProductCase {
    const char* file;
    bool instrument;
    uint32_t auxOutputs;
    bool mono;
    bool monoToStereo;
};

class CoreDescriptionOf : public ::testing::TestWithParam<ProductCase> {};

TEST_P(CoreDescriptionOf, SaysWhatKindOfPlugInItIs)
{
    DemoCoreHost core(GetParam().file);
    ASSERT_TRUE(core.opened());
    CoreDescription description{};
    // Zero means success here, as for the other requests whose result is checked.
    ASSERT_EQ(core.describe(PluginFormat::Vst3, description), 0);
    EXPECT_EQ(description.isInstrument(), GetParam().instrument);
    EXPECT_EQ(description.auxOutputCount(), GetParam().auxOutputs);
    EXPECT_TRUE(description.layoutOffered(DescriptionField::StereoLayout));
    EXPECT_EQ(description.layoutOffered(DescriptionField::MonoLayout), GetParam().mono);
    EXPECT_EQ(description.layoutOffered(DescriptionField::MonoToStereoLayout), GetParam().monoToStereo);
    EXPECT_TRUE(description.hasSeparateController()) << "the editor needs the controller class";
    EXPECT_TRUE(description.logarithmicCurves());
    EXPECT_EQ(description.defaultChannelFormat(), kStereoFormat);
    EXPECT_FALSE(description.pluginName().empty());
    EXPECT_EQ(description.identifierName().size(), 9u);
    EXPECT_GT(description.defaultEditorWidth(), 0);
    EXPECT_GT(description.defaultEditorHeight(), 0);

    // Built by hand to send a format code outside the accepted range; the core must refuse it with
    // a nonzero result.
    DescribeRequest outOfRange{};
    outOfRange.formatCode = 13;
    outOfRange.description = &description;
    EXPECT_NE(core.call(CoreOpcode::Describe, &outOfRange), 0);
}

TEST_P(CoreDescriptionOf, MarksOnlyItsBypassWithTheBypassCurve)
{
    DemoCoreHost core(GetParam().file);
    ASSERT_TRUE(core.opened());
    for (const ParameterDescription& parameter : core.parameterDescriptions()) {
        const std::string name = parameter.name;
        // Comparing the two conditions checks both directions: Bypass must have this curve, and no
        // other parameter may have it.
        EXPECT_EQ(parameter.curve == kCurveBypass, name == "Bypass") << name;
        EXPECT_LT(parameter.minimum, parameter.maximum) << name;
        EXPECT_GE(parameter.defaultValue, parameter.minimum) << name;
        EXPECT_LE(parameter.defaultValue, parameter.maximum) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Products, CoreDescriptionOf,
                         ::testing::Values(ProductCase{kDemoEffectFile, false, 0, true, true},
                                           ProductCase{kDemoSynthFile, true, 1, false, false}));

// The EffectParameter constants serve as indexes into the returned list, so the core must describe
// its parameters in that same order.
TEST(DemoEffectParameters, DescribeGainToneModeAndBypass)
{
    DemoCoreHost effect(kDemoEffectFile);
    ASSERT_TRUE(effect.opened());
    const std::vector<ParameterDescription> parameters = effect.parameterDescriptions();
    ASSERT_EQ(parameters.size(), 4u);
    const ParameterDescription& gain = parameters[EffectParameter::Gain];
    EXPECT_STREQ(gain.name, "Gain");
    EXPECT_STREQ(gain.unit, "dB");
    EXPECT_EQ(gain.minusInfinityAtBottom, 1);
    EXPECT_EQ(gain.maximum, 12.0f);
    EXPECT_EQ(parameters[EffectParameter::Tone].curve, kCurveLogarithmic);
    // The texts are joined by tabs, and a text's position is its value: Clean is 0, Warm is 1 and
    // Crush is 2.
    EXPECT_STREQ(parameters[EffectParameter::Mode].valueList, "Clean\tWarm\tCrush");
    EXPECT_EQ(parameters[EffectParameter::Mode].valueKind, static_cast<int32_t>(ParameterKind::List));
    EXPECT_EQ(parameters[EffectParameter::Bypass].valueKind, static_cast<int32_t>(ParameterKind::OnOff));
}

TEST(DemoParameterValues, AreClampedAndSteppedAsTheyAreSet)
{
    DemoCoreHost effect(kDemoEffectFile);
    ASSERT_TRUE(effect.opened());
    // The rows run in order on one core. Limits turn 30 dB into 12 and 10 Hz into 200, while
    // stepped parameters go to the nearest step, so 1.4 becomes 1 and 0.7 becomes 1. The NAN row
    // expects 3 because the row before it set 3, so keep those two together.
    const struct {
        int32_t index;
        float set;
        float kept;
    } cases[] = {
        {EffectParameter::Gain, 30.0f, 12.0f},   {EffectParameter::Gain, -500.0f, kEffectGainFloorDb},
        {EffectParameter::Tone, 10.0f, 200.0f},  {EffectParameter::Mode, 1.4f, 1.0f},
        {EffectParameter::Mode, 7.0f, 2.0f},     {EffectParameter::Bypass, 0.7f, 1.0f},
        {EffectParameter::Gain, 3.0f, 3.0f},     {EffectParameter::Gain, NAN, 3.0f},  // not a number: kept
    };
    for (const auto& item : cases) {
        effect.setParameter(item.index, item.set);
        EXPECT_EQ(effect.parameter(item.index), item.kept) << item.index << " set to " << item.set;
    }
    // The effect's indexes are 0 to 3, so 4 is the first one past the end.
    ParameterValueRecord unknown{4, 0.0f};
    EXPECT_NE(effect.call(CoreOpcode::GetParameterValue, &unknown), 0);
}

struct TextCase {
    int32_t index;
    float plain;
    const char* text;
};

class EffectValueText : public ::testing::TestWithParam<TextCase> {};

TEST_P(EffectValueText, ReadsAsPeopleExpect)
{
    // Calls the shared parameter code directly, with no core DLL loaded.
    const ParameterSet parameters = EffectParameters();
    EXPECT_EQ(parameters.formatValue(GetParam().index, GetParam().plain), GetParam().text);
}

// The rows aim at the edges of the formatting. The bottom of the gain range reads as minus
// infinity, -0.001 rounds to zero and loses its minus sign, and 12 dB gets one decimal where -6 dB
// gets two.
INSTANTIATE_TEST_SUITE_P(
    Texts, EffectValueText,
    ::testing::Values(TextCase{EffectParameter::Gain, kEffectGainFloorDb, "-inf dB"},
                      TextCase{EffectParameter::Gain, -6.0f, "-6.00 dB"}, TextCase{EffectParameter::Gain, -0.001f, "0.00 dB"},
                      TextCase{EffectParameter::Gain, 12.0f, "12.0 dB"}, TextCase{EffectParameter::Tone, 1234.4f, "1234 Hz"},
                      TextCase{EffectParameter::Mode, 1.0f, "Warm"}, TextCase{EffectParameter::Mode, 2.0f, "Crush"},
                      TextCase{EffectParameter::Bypass, 1.0f, "On"}, TextCase{EffectParameter::Bypass, 0.0f, "Off"}));

// The hook maps normalized values with these formulas; the editor must agree with it.
struct MappingCase {
    ParameterDefinition definition;
    float normalized;
    float plain;
};

class ParameterMapping : public ::testing::TestWithParam<MappingCase> {};

// Each case is checked in both directions, so the two conversions must also be inverses of each
// other at these points. The plain tolerance is wider because plain values reach 20000, while
// normalized ones stay between 0 and 1.
TEST_P(ParameterMapping, MatchesTheHooksCurves)
{
    const ParameterSet parameters({GetParam().definition});
    EXPECT_NEAR(parameters.toPlain(0, GetParam().normalized), GetParam().plain, 0.01f);
    EXPECT_NEAR(parameters.toNormalized(0, GetParam().plain), GetParam().normalized, 1e-5f);
}

// The expected values follow minimum - 1 + (maximum - minimum + 1) ^ normalized. Here that is 19 +
// 19981 ^ normalized, which gives 20 at 0, 20000 at 1 and 19 + 141.354 = 160.354 at 0.5.
const ParameterDefinition kLogarithmic{"f", "Hz", {}, ParameterKind::Continuous, 20.0f, 20000.0f, 20.0f, false, kCurveLogarithmic};
// The range spans 72 dB, so 0.5 gives -60 + 36 = -24 and 0.75 gives -60 + 54 = -6.
const ParameterDefinition kLinear{"g", "dB", {}, ParameterKind::Continuous, -60.0f, 12.0f, 0.0f, true, kCurveLinear};

INSTANTIATE_TEST_SUITE_P(Curves, ParameterMapping,
                         ::testing::Values(MappingCase{kLogarithmic, 0.0f, 20.0f}, MappingCase{kLogarithmic, 1.0f, 20000.0f},
                                           MappingCase{kLogarithmic, 0.5f, 19.0f + 141.354165f},
                                           MappingCase{kLinear, 0.5f, -24.0f}, MappingCase{kLinear, 0.75f, -6.0f}));

}  // namespace
