// The demo synth played by MIDI words: pitch, note offsets, release, sustain, pitch bend,
// controllers and the sub-oscillators on the auxiliary output.
#include <gtest/gtest.h>

#include <cmath>

#include "demo_synth/synth_parameters.h"
#include "render.h"
#include "signal_measures.h"

namespace {

constexpr uint32_t kNoteOn = 0x90;
constexpr uint32_t kNoteOff = 0x80;
constexpr uint32_t kControlChange = 0xB0;
constexpr uint32_t kPitchBend = 0xE0;
// Integer division: a rate of 48000 gives 100 blocks of 480 samples.
constexpr int32_t kBlocksPerSecond = static_cast<int32_t>(kTestSampleRate) / kTestBlock;
constexpr size_t kSettled = kTestBlock * 10;  // past the attack

double NoteHz(int32_t note)
{
    // Note 69 is 440 Hz and 12 notes double the frequency, so note 60 gives about 261.63 Hz.
    // Dividing by 12.0 keeps the fraction.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<float> Slice(const std::vector<float>& samples, size_t first, size_t count)
{
    // The range is not checked, so first + count must not exceed the number of samples.
    return {samples.begin() + first, samples.begin() + first + count};
}

class SynthAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(synth.opened());
        // The synth is already active when a test sets parameters; they are set before the first
        // block is rendered.
        synth.activate();
    }

    DemoCoreHost synth{kDemoSynthFile};
};

struct PitchCase {
    int32_t note;
    Waveform waveform;
};

class SynthPitch : public SynthAudio, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(SynthPitch, SoundsThePlayedNote)
{
    synth.setParameter(SynthParameter::Waveform, static_cast<float>(GetParam().waveform));
    const int32_t note = GetParam().note;
    // The outer list holds one entry per block, so this sends a single note at sample 0 of block 0
    // and lets it ring for half a second.
    const SynthOutput out = RenderSynth(synth, kBlocksPerSecond / 2, {{{MidiWord(kNoteOn, note, 100), 0}}});
    // The tolerance of 0.2 % is about 3.5 cents, or 0.88 Hz at 440 Hz, far less than the 6 % step
    // to the next note.
    const double expected = NoteHz(note);
    for (int side = 0; side < 2; ++side)
        EXPECT_NEAR(ZeroCrossingFrequency(out.main[side], kTestSampleRate, kSettled), expected, expected * 0.002);
}

// The notes run from 110 Hz (45) to about 2093 Hz (96), so a tuning error that grows with pitch
// shows as well.
INSTANTIATE_TEST_SUITE_P(Notes, SynthPitch,
                         ::testing::Values(PitchCase{69, Waveform::Saw}, PitchCase{60, Waveform::Square},
                                           PitchCase{81, Waveform::Sine}, PitchCase{45, Waveform::Saw},
                                           PitchCase{96, Waveform::Square}));

TEST_F(SynthAudio, AuxiliaryOutputCarriesOnlyTheSubOscillatorAnOctaveDown)
{
    synth.setParameter(SynthParameter::Waveform, static_cast<float>(Waveform::Square));
    const SynthOutput out = RenderSynth(synth, kBlocksPerSecond / 2, {{{MidiWord(kNoteOn, 69, 100), 0}}});
    // At 48000 Hz, 9600 samples hold 44 whole cycles of 220 Hz and 88 of 440 Hz, so neither tone
    // leaks into the measure of the other.
    const std::vector<float> main = Slice(out.main[0], kSettled, 9600);
    const std::vector<float> aux = Slice(out.aux[0], kSettled, 9600);
    EXPECT_NEAR(ZeroCrossingFrequency(aux, kTestSampleRate), 220.0, 0.5);
    EXPECT_GT(ComponentAmplitude(aux, 220.0f, kTestSampleRate), 20.0 * ComponentAmplitude(aux, 440.0f, kTestSampleRate));
    EXPECT_LT(ComponentAmplitude(main, 220.0f, kTestSampleRate), 0.001) << "the main output has no sub";
    EXPECT_EQ(out.aux[0], out.aux[1]);
}

TEST_F(SynthAudio, WritesSilenceOverOldBufferContentsWhileNothingPlays)
{
    // RenderSynth fills the buffers with 0.75 before each block, so zeros here prove that the
    // synth wrote them with no note playing.
    const SynthOutput out = RenderSynth(synth, 3, {});
    for (int side = 0; side < 2; ++side) {
        EXPECT_TRUE(AllZero(out.main[side]));
        EXPECT_TRUE(AllZero(out.aux[side]));
    }
}

TEST_F(SynthAudio, StartsTheNoteAtItsSampleOffset)
{
    // The note starts at sample 200 of a 480-sample block. The 200 samples before it must be
    // exactly zero and the 280 after it must sound, so a synth that handled events only at block
    // starts would fail.
    const SynthOutput out = RenderSynth(synth, 1, {{{MidiWord(kNoteOn, 60, 127), 200}}});
    EXPECT_TRUE(AllZero(Slice(out.main[0], 0, 200)));
    EXPECT_GT(Rms(Slice(out.main[0], 200, 280)), 0.0);
}

TEST_F(SynthAudio, FallsSilentOnceTheReleaseTimeHasPassed)
{
    synth.setParameter(SynthParameter::Release, 50.0f);
    const int32_t heldBlocks = kBlocksPerSecond / 5;
    const int32_t releaseBlocks = kBlocksPerSecond / 20;  // 50 ms
    // The note-off goes with block heldBlocks, so the list needs that index too; RenderSynth sends
    // nothing for the blocks after it.
    std::vector<std::vector<TimedMidiWord>> events(heldBlocks + 1);
    events[0] = {{MidiWord(kNoteOn, 64, 100), 0}};
    events[heldBlocks] = {{MidiWord(kNoteOff, 64, 0), 0}};
    // The two extra blocks give the silence checks samples to look at, since AllZero also passes
    // on an empty range.
    const SynthOutput out = RenderSynth(synth, heldBlocks + releaseBlocks + 2, events);
    const size_t releasedAt = static_cast<size_t>(heldBlocks) * kTestBlock;
    EXPECT_GT(Rms(Slice(out.main[0], releasedAt - kTestBlock, kTestBlock)), 0.01);
    EXPECT_GT(Rms(Slice(out.main[0], releasedAt, kTestBlock)), 0.0) << "fades, not cut";
    const size_t silentFrom = releasedAt + static_cast<size_t>(releaseBlocks) * kTestBlock;
    for (int side = 0; side < 2; ++side) {
        EXPECT_TRUE(AllZero(out.main[side], silentFrom));
        EXPECT_TRUE(AllZero(out.aux[side], silentFrom));
    }
}

TEST_F(SynthAudio, NoteOnWithVelocityZeroReleasesTheNote)
{
    synth.setParameter(SynthParameter::Release, 5.0f);
    // MIDI treats a note-on with velocity 0 as a note-off. It arrives with block 2, after block 1
    // has been left to sound; block 3 is not checked, and silence is required from block 4.
    const SynthOutput out =
        RenderSynth(synth, 6, {{{MidiWord(kNoteOn, 64, 100), 0}}, {}, {{MidiWord(kNoteOn, 64, 0), 0}}});
    EXPECT_GT(Rms(Slice(out.main[0], kTestBlock, kTestBlock)), 0.01);
    EXPECT_TRUE(AllZero(out.main[0], 4 * kTestBlock));
}

TEST_F(SynthAudio, SustainPedalHoldsReleasedNotesUntilItIsLifted)
{
    synth.setParameter(SynthParameter::Release, 20.0f);
    std::vector<std::vector<TimedMidiWord>> events(30);
    // Controller 64 is the sustain pedal. It goes down before the note starts, and the note-off in
    // block 2 must then only mark the note for release.
    events[0] = {{MidiWord(kControlChange, 64, 127), 0}, {MidiWord(kNoteOn, 67, 100), 0}};
    events[2] = {{MidiWord(kNoteOff, 67, 0), 0}};
    events[20] = {{MidiWord(kControlChange, 64, 0), 0}};
    const SynthOutput out = RenderSynth(synth, 30, events);
    // Block 19 begins 17 blocks after the note-off, far longer than the 20 ms release, so only the
    // pedal can still hold the note. The pedal rises in block 20; at 10 ms a block the release
    // takes two blocks, and the check leaves one more.
    EXPECT_GT(Rms(Slice(out.main[0], 19 * kTestBlock, kTestBlock)), 0.01) << "held by the pedal";
    EXPECT_TRUE(AllZero(out.main[0], 23 * kTestBlock)) << "released with the pedal";
}

struct BendCase {
    uint32_t bend;  // 14-bit, 8192 at the centre
    double semitones;
};

class SynthBend : public SynthAudio, public ::testing::WithParamInterface<BendCase> {};

TEST_P(SynthBend, ShiftsThePitchByUpToTwoSemitones)
{
    synth.setParameter(SynthParameter::Waveform, static_cast<float>(Waveform::Sine));
    const uint32_t bend = GetParam().bend;
    // A pitch bend sends its low seven bits first, then the high seven: 12288 goes out as 0 and
    // 96, the centre 8192 as 0 and 64. It precedes the note in the same block, so the note starts
    // already bent.
    const SynthOutput out = RenderSynth(
        synth, kBlocksPerSecond / 2,
        {{{MidiWord(kPitchBend, bend & 0x7F, bend >> 7), 0}, {MidiWord(kNoteOn, 69, 100), 0}}});
    const double expected = 440.0 * std::pow(2.0, GetParam().semitones / 12.0);
    EXPECT_NEAR(ZeroCrossingFrequency(out.main[0], kTestSampleRate, kSettled), expected, expected * 0.002);
}

// The upper end falls just short of two semitones because 16383 lies 8191 steps above the centre,
// while 0 lies 8192 below it. 12288 is halfway up, so one semitone.
INSTANTIATE_TEST_SUITE_P(Bends, SynthBend,
                         ::testing::Values(BendCase{8192, 0.0}, BendCase{16383, 2.0 * 8191.0 / 8192.0},
                                           BendCase{0, -2.0}, BendCase{12288, 1.0}));

TEST_F(SynthAudio, PitchBendMovesNotesAlreadySounding)
{
    synth.setParameter(SynthParameter::Waveform, static_cast<float>(Waveform::Sine));
    std::vector<std::vector<TimedMidiWord>> events(kBlocksPerSecond / 2);
    events[0] = {{MidiWord(kNoteOn, 69, 100), 0}};
    // Both data bytes at zero are the lowest bend, two semitones down: 440 Hz becomes about 392
    // Hz.
    events[kBlocksPerSecond / 4] = {{MidiWord(kPitchBend, 0, 0), 0}};
    const SynthOutput out = RenderSynth(synth, kBlocksPerSecond / 2, events);
    const size_t bentAt = static_cast<size_t>(kBlocksPerSecond / 4) * kTestBlock;
    // The first measure ends where the bend arrives and the second starts one block later, so the
    // block in which the pitch moves counts in neither.
    EXPECT_NEAR(ZeroCrossingFrequency(Slice(out.main[0], kSettled, bentAt - kSettled), kTestSampleRate), 440.0, 1.0);
    EXPECT_NEAR(ZeroCrossingFrequency(out.main[0], kTestSampleRate, bentAt + kTestBlock), 440.0 * std::pow(2.0, -2.0 / 12.0),
                1.0);
}

TEST_F(SynthAudio, ChannelVolumeControllerScalesTheOutput)
{
    std::vector<std::vector<TimedMidiWord>> events(20);
    events[0] = {{MidiWord(kNoteOn, 60, 100), 0}};
    // Controller 7 is the channel volume. Block 10 is left unchecked to allow a fade; from block
    // 11 both outputs must be exactly zero although the note is still held.
    events[10] = {{MidiWord(kControlChange, 7, 0), 0}};
    const SynthOutput out = RenderSynth(synth, 20, events);
    EXPECT_GT(Rms(Slice(out.main[0], 9 * kTestBlock, kTestBlock)), 0.01);
    EXPECT_TRUE(AllZero(out.main[0], 11 * kTestBlock));
    EXPECT_TRUE(AllZero(out.aux[0], 11 * kTestBlock));
}

TEST_F(SynthAudio, ModWheelAddsVibrato)
{
    // Renders one second with the wheel at the given position and returns the distance in Hz
    // between the highest and lowest pitch found. Each call uses a new instance, so the two runs
    // share no state.
    const auto pitchSpread = [](uint32_t wheel) {
        DemoCoreHost voice(kDemoSynthFile);
        voice.setParameter(SynthParameter::Waveform, static_cast<float>(Waveform::Sine));
        voice.activate();
        const SynthOutput out = RenderSynth(
            voice, kBlocksPerSecond, {{{MidiWord(kControlChange, 1, wheel), 0}, {MidiWord(kNoteOn, 69, 100), 0}}});
        // The start values lie outside any real pitch, so the first window replaces both.
        double lowest = 1e9, highest = 0.0;
        // Windows of 2400 samples are short enough to follow the vibrato; one measure over the
        // whole second would average it away. The condition keeps the slice inside the output and
        // drops a partial window.
        for (size_t first = kSettled; first + 2400 <= out.main[0].size(); first += 2400) {
            const double hz = ZeroCrossingFrequency(Slice(out.main[0], first, 2400), kTestSampleRate);
            lowest = std::min(lowest, hz);
            highest = std::max(highest, hz);
        }
        return highest - lowest;
    };
    EXPECT_LT(pitchSpread(0), 0.5);
    EXPECT_GT(pitchSpread(127), 5.0);
}

TEST_F(SynthAudio, PlaysSeveralNotesAtOnce)
{
    synth.setParameter(SynthParameter::Waveform, static_cast<float>(Waveform::Sine));
    const SynthOutput out = RenderSynth(
        synth, 70, {{{MidiWord(kNoteOn, 60, 100), 0}, {MidiWord(kNoteOn, 64, 100), 0}, {MidiWord(kNoteOn, 67, 100), 0}}});
    // 70 blocks are 33600 samples; without the 4800 of the attack, exactly 28800 remain. Such a
    // long slice separates neighbouring notes well.
    const std::vector<float> chord = Slice(out.main[0], kSettled, 28800);
    for (int32_t note : {60, 64, 67})
        EXPECT_GT(ComponentAmplitude(chord, static_cast<float>(NoteHz(note)), kTestSampleRate), 0.05) << note;
    // Note 62 was not played and lies between two that were, so it shows that the measure picks
    // out single notes and does not just react to loud sound.
    EXPECT_LT(ComponentAmplitude(chord, static_cast<float>(NoteHz(62)), kTestSampleRate), 0.01);
}

}  // namespace
