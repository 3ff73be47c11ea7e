// The demo effect's sound: gain in dB, silence at the bottom, smooth gain changes, bypass,
// tone and the Mode colouring, measured on rendered audio.
#include <gtest/gtest.h>

#include <cmath>

#include "demo_effect/effect_parameters.h"
#include "render.h"
#include "signal_measures.h"

namespace {

// A quarter, a tenth and other fractions of this count give signal lengths in samples, so the
// tests keep their length in time if the sample rate changes.
constexpr size_t kSecond = static_cast<size_t>(kTestSampleRate);

class EffectAudio : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so a core that did not open is
    // reported once and not used.
    void SetUp() override { ASSERT_TRUE(effect.opened()); }

    // Googletest builds a new fixture for each test, so settings and ramps from one test do not
    // reach the next.
    DemoCoreHost effect{kDemoEffectFile};
};

class EffectGain : public EffectAudio, public ::testing::WithParamInterface<float> {};

TEST_P(EffectGain, ChangesTheLevelByItsSettingOnEveryChannel)
{
    const float db = GetParam();
    // Set before the first block, so there is no change of gain during the measured signal.
    effect.setParameter(EffectParameter::Gain, db);
    effect.activate();
    const std::vector<float> input = Sine(1000.0f, 0.2f, kTestSampleRate, kSecond / 4);
    const auto output = RenderEffect(effect, input);
    // The first half is left out to let the start of the sound pass. Input and output are measured
    // over the same samples, so a partial cycle at the edge weighs equally on both.
    const size_t settled = input.size() / 2;
    for (const auto& channel : output)
        EXPECT_NEAR(Decibels(Rms(channel, settled) / Rms(input, settled)), db, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Settings, EffectGain, ::testing::Values(-40.0f, -12.0f, -3.5f, 0.0f, 6.0f, 12.0f));

TEST_F(EffectAudio, BottomOfTheGainRangeIsSilence)
{
    effect.activate();
    // This render gives the effect a running gain. Without it the change below would arrive with
    // the first block and apply at once, as the next test expects.
    RenderEffect(effect, Sine(440.0f, 0.5f, kTestSampleRate, kSecond / 10));
    effect.setParameter(EffectParameter::Gain, kEffectGainFloorDb);
    const auto output = RenderEffect(effect, Sine(440.0f, 0.5f, kTestSampleRate, 4 * kTestBlock));
    for (const auto& channel : output) {
        // The block that receives the change must still sound, since the gain ramps down inside
        // it. The blocks after it must hold exact zeros, so the floor has to mean a factor of 0
        // and not merely a very small one.
        EXPECT_GT(Rms(std::vector<float>(channel.begin(), channel.begin() + kTestBlock)), 0.0);
        EXPECT_TRUE(AllZero(channel, kTestBlock)) << "silent from the block after the change on";
    }
}

TEST_F(EffectAudio, SettingsThatComeWithTheFirstBlockApplyAtOnce)
{
    effect.activate();
    // Set after activate but before any audio has run, so there is no sounding level to ramp from
    // and even the first sample must be zero.
    effect.setParameter(EffectParameter::Gain, kEffectGainFloorDb);
    const auto output = RenderEffect(effect, Sine(440.0f, 0.5f, kTestSampleRate, kTestBlock));
    EXPECT_TRUE(AllZero(output[0]));
}

TEST_F(EffectAudio, GainChangeRampsOverOneBlockInsteadOfStepping)
{
    effect.activate();
    // With a constant input the output traces the gain curve itself: any step in the output is a
    // step of the gain times 0.5. The 20 blocks let the output settle before the change.
    const std::vector<float> level(kTestBlock * 20, 0.5f);
    RenderEffect(effect, level);
    effect.setParameter(EffectParameter::Gain, kEffectGainFloorDb);
    const auto output = RenderEffect(effect, std::vector<float>(kTestBlock, 0.5f));
    const std::vector<float>& ramp = output[0];
    double largestStep = 0.0;
    for (size_t i = 1; i < ramp.size(); ++i) {
        EXPECT_LE(ramp[i], ramp[i - 1] + 1e-6f) << "falls steadily, at sample " << i;
        largestStep = std::max(largestStep, static_cast<double>(ramp[i - 1] - ramp[i]));
    }
    EXPECT_NEAR(ramp.front(), 0.5f, 0.01f);
    EXPECT_EQ(ramp.back(), 0.0f);
    // An even fall from 0.5 to 0 over 480 samples moves about 0.00104 per sample. The limit is
    // twice that, which leaves room for a curved ramp but fails on a jump.
    EXPECT_LT(largestStep, 2.0 * 0.5 / kTestBlock);
}

TEST_F(EffectAudio, BypassPassesTheInputUnchanged)
{
    // Three settings are moved so that bypass has something to undo. The check on the processed
    // level proves that they do change the sound; without it an effect that did nothing would
    // pass.
    effect.setParameter(EffectParameter::Gain, 12.0f);
    effect.setParameter(EffectParameter::Mode, static_cast<float>(EffectMode::Crush));
    effect.setParameter(EffectParameter::Tone, 500.0f);
    effect.activate();
    const std::vector<float> input = Noise(0.5f, 6 * kTestBlock);
    const auto processed = RenderEffect(effect, input);
    EXPECT_GT(std::fabs(Decibels(Rms(processed[0]) / Rms(input))), 1.0) << "the settings change the sound";

    effect.setParameter(EffectParameter::Bypass, 1.0f);
    // The same input goes in again and is compared index by index for exact equality, so bypass
    // may neither delay nor rescale the samples.
    const auto bypassed = RenderEffect(effect, input);
    for (const auto& channel : bypassed)
        for (size_t i = kTestBlock; i < input.size(); ++i)
            ASSERT_EQ(channel[i], input[i]) << "sample " << i << ", after the crossfade block";
}

// One sine against one cutoff, with the range in which its level change in dB must lie.
struct ToneCase {
    float cutoffHz;
    float signalHz;
    double lowestDb;
    double highestDb;
};

class EffectTone : public EffectAudio, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(EffectTone, LowersWhatLiesAboveTheCutoff)
{
    const ToneCase& tone = GetParam();
    effect.setParameter(EffectParameter::Tone, tone.cutoffHz);
    effect.activate();
    const std::vector<float> input = Sine(tone.signalHz, 0.3f, kTestSampleRate, kSecond / 4);
    const auto output = RenderEffect(effect, input);
    const double db = Decibels(Rms(output[0], input.size() / 2) / Rms(input, input.size() / 2));
    EXPECT_GE(db, tone.lowestDb);
    EXPECT_LE(db, tone.highestDb);
}

// The ranges fit a slope of about 12 dB per octave: 8000 Hz is three octaves above 1000 Hz, so
// about -36 dB, and 2000 Hz is a decade above 200 Hz, so about -40 dB. A slope of 6 dB per octave
// would give about -18 and -20 dB and fail.
INSTANTIATE_TEST_SUITE_P(Spectrum, EffectTone,
                         ::testing::Values(ToneCase{1000.0f, 100.0f, -0.5, 0.5}, ToneCase{1000.0f, 8000.0f, -45.0, -30.0},
                                           ToneCase{200.0f, 2000.0f, -45.0, -35.0},
                                           ToneCase{20000.0f, 8000.0f, -0.5, 0.5}));

// The limits apply to the largest absolute sample of a sine with amplitude 0.9. For Warm, 0.9 *
// 1.5 = 1.35, tanh of that is about 0.874, and divided by 1.5 it gives about 0.583.
struct ModeCase {
    EffectMode mode;
    float lowestPeak;
    float highestPeak;
};

class EffectModePeaks : public EffectAudio, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EffectModePeaks, ShapeALoudSine)
{
    effect.setParameter(EffectParameter::Mode, static_cast<float>(GetParam().mode));
    effect.activate();
    const auto output = RenderEffect(effect, Sine(100.0f, 0.9f, kTestSampleRate, kSecond / 4));
    float peak = 0.0f;
    for (size_t i = output[0].size() / 2; i < output[0].size(); ++i)
        peak = std::max(peak, std::fabs(output[0][i]));
    EXPECT_GE(peak, GetParam().lowestPeak);
    EXPECT_LE(peak, GetParam().highestPeak);
}

// Clean keeps the peaks; Warm rounds them to tanh(1.35) / 1.5.
INSTANTIATE_TEST_SUITE_P(Modes, EffectModePeaks,
                         ::testing::Values(ModeCase{EffectMode::Clean, 0.89f, 0.91f},
                                           ModeCase{EffectMode::Warm, 0.57f, 0.60f}));

TEST_F(EffectAudio, CrushAddsStepsButKeepsTheLevel)
{
    // A second instance with its settings untouched gets the same input, so whatever both do alike
    // cancels in the difference and what remains comes from the mode.
    DemoCoreHost clean(kDemoEffectFile);
    ASSERT_TRUE(clean.opened());
    clean.activate();
    effect.setParameter(EffectParameter::Mode, static_cast<float>(EffectMode::Crush));
    effect.activate();
    const std::vector<float> input = Sine(50.0f, 0.9f, kTestSampleRate, kSecond / 10);
    const std::vector<float> crushed = RenderEffect(effect, input)[0];
    const std::vector<float> reference = RenderEffect(clean, input)[0];
    std::vector<float> difference(input.size());
    for (size_t i = 0; i < input.size(); ++i)
        difference[i] = crushed[i] - reference[i];
    EXPECT_GT(Rms(difference), 0.005);
    EXPECT_NEAR(Decibels(Rms(crushed) / Rms(reference)), 0.0, 0.5);
}

TEST(EffectMono, ProcessesTheOneChannelOfTheMonoFormat)
{
    DemoCoreHost mono(kDemoEffectFile, kMonoFormat);
    ASSERT_TRUE(mono.opened());
    mono.setParameter(EffectParameter::Gain, -6.0f);
    mono.activate();
    const std::vector<float> input = Sine(1000.0f, 0.2f, kTestSampleRate, kSecond / 10);
    // The channel count must match the format the host was opened with; the default of
    // RenderEffect is two.
    const auto output = RenderEffect(mono, input, 1);
    EXPECT_NEAR(Decibels(Rms(output[0], input.size() / 2) / Rms(input, input.size() / 2)), -6.0, 0.05);
}

}  // namespace
