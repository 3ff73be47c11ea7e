/*
 * Plays MIDI notes on a fixed pool of voices. processBlock() clears the outputs, renders up to
 * each message's offset, applies the message through handleMidi(), and carries on from there, so
 * notes and controllers take effect in mid-block. The gain ramp is applied to the finished mix
 * afterwards. Bend, vibrato, channel volume and the pedal are shared by all voices and last from
 * block to block.
 */
#include "demo_synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "synth_description.h"

using namespace qvcore;

namespace {

constexpr DemoCoreIdentity kSynthIdentity{"Demo Synth", kSynthStateMagic, kSynthStateLayoutId,
                                               kSynthStateLayoutVersion};
constexpr float kVibratoHz = 5.5f;
// Depth reached with the modulation wheel fully up, to either side of the note.
constexpr float kFullVibratoSemitones = 0.5f;
// A larger chunk saves calls to pow but makes pitch move in coarser steps; 32 samples last about
// 0.7 ms at 44.1 kHz.
constexpr int32_t kPitchChunk = 32;  // samples that share one bend and vibrato value

constexpr int32_t kControllerModWheel = 1;
constexpr int32_t kControllerVolume = 7;
constexpr int32_t kControllerSustain = 64;
constexpr int32_t kControllerAllSoundOff = 120;
constexpr int32_t kControllerAllNotesOff = 123;

float dbToGain(float db, float floorDb)
{
    return db <= floorDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

void clear(float* samples, int32_t count)
{
    if (samples)
        std::memset(samples, 0, sizeof(float) * static_cast<size_t>(count));
}

}  // namespace

DemoSynth::DemoSynth(const OpenInstanceRecord& open) : DemoCore(kSynthIdentity, SynthParameters(), open)
{
    prepare();
}

void DemoSynth::prepare()
{
    for (Voice& voice : voices_)
        voice.stop();
    gain_.jumpTo(targetGain());
    starting_ = true;
}

// Uses the longest release there can be and not the current setting, so the answer holds whatever
// the Release control does. A limit of 500 ms at 48 kHz would give about 24000 samples.
int32_t DemoSynth::tailSamples() const
{
    return static_cast<int32_t>(kSynthLongestReleaseMs * 0.001f * sampleRate());
}

// The Volume parameter is in decibels and channelVolume_ is already a linear factor, so they
// multiply.
float DemoSynth::targetGain() const
{
    return dbToGain(parameters().value(SynthParameter::Volume), kSynthVolumeFloorDb) * channelVolume_;
}

void DemoSynth::processBlock(const ProcessRecord& block)
{
    const int32_t frames = block.frameCount;
    const int32_t mainChannels = std::min(MainChannelCount(channelFormat()), 2);
    // Outputs start as null, and those the host does not supply stay that way; the clearing and
    // gain loops skip them.
    VoiceOutputs out{};
    for (int32_t side = 0; side < mainChannels; ++side)
        out.main[side] = block.channels[side];
    if (block.extraOutputCount > 0 && block.extraOutputs[0] != nullptr) {
        out.sub[0] = block.extraOutputs[0][0];
        out.sub[1] = block.extraOutputs[0][1];
    }
    // Inactive voices write nothing, so without this a silent stretch would keep whatever the
    // buffers held.
    for (float* channel : {out.main[0], out.main[1], out.sub[0], out.sub[1]})
        clear(channel, frames);

    const Envelope::Rates rates = Envelope::RatesFor(parameters().value(SynthParameter::Attack),
                                                     parameters().value(SynthParameter::Release), sampleRate());
    int32_t position = 0;
    for (size_t i = 0; i < midi().size(); ++i) {
        // An offset past the end is pulled back to the block's end, so its message acts from the
        // next block on. With 64 frames and messages at 10, 10 and 40, the stretches are 0 to 10,
        // 10 to 40 and 40 to 64; the second message at 10 renders nothing in between.
        const int32_t offset = std::min(midi()[i].offset, frames);
        if (offset > position) {
            render(out, position, offset - position, rates);
            position = offset;
        }
        handleMidi(midi()[i].message);
    }
    render(out, position, frames - position, rates);

    // Done after the messages, so that a channel volume arriving with the first block applies at
    // once and does not fade in.
    if (starting_)
        gain_.jumpTo(targetGain());
    starting_ = false;
    gain_.beginBlock(targetGain(), frames);
    for (int32_t frame = 0; frame < frames; ++frame) {
        const float gain = gain_.next();
        for (float* channel : {out.main[0], out.main[1], out.sub[0], out.sub[1]})
            if (channel)
                channel[frame] *= gain;
    }
}

// Renders count samples from first in chunks with a constant pitch. Chunks are counted from the
// start of the stretch, so the last may be shorter, and a count of 0 does nothing.
void DemoSynth::render(const VoiceOutputs& out, int32_t first, int32_t count, const Envelope::Rates& rates)
{
    const auto waveform = static_cast<Waveform>(std::lround(parameters().value(SynthParameter::Waveform)));
    const float vibratoStep = kVibratoHz / sampleRate();
    for (int32_t start = first; start < first + count; start += kPitchChunk) {
        const int32_t length = std::min(kPitchChunk, first + count - start);
        // The phase step covers the whole chunk, which keeps the vibrato rate the same when a
        // message cuts a chunk short. It is computed once per chunk, outside the voice loop, so
        // all voices waver together.
        const float vibrato = vibratoDepth_ * NextSine(vibratoPhase_, vibratoStep * static_cast<float>(length));
        // Twelve semitones double the frequency; a bend of 2 gives a factor of about 1.122.
        const float pitchFactor = std::pow(2.0f, (bendSemitones_ + vibrato) / 12.0f);
        for (Voice& voice : voices_)
            if (voice.active())
                voice.render(out, start, length, waveform, pitchFactor, rates);
    }
}

void DemoSynth::handleMidi(const MidiMessage& message)
{
    switch (message.kind()) {
    case kMidiNoteOn:
        if (message.data2 > 0) {
            noteOn(message.data1, static_cast<float>(message.data2) / 127.0f);
            break;
        }
        noteOff(message.data1);  // velocity 0 is a note off
        break;
    case kMidiNoteOff:
        noteOff(message.data1);
        break;
    case kMidiControlChange:
        controlChange(message.data1, message.data2);
        break;
    case kMidiPitchBend:
        // 8192 is the centre: 0 bends down by the full range, and 16383 bends up by 8191/8192 of
        // it.
        bendSemitones_ = static_cast<float>(message.bendValue() - 8192) / 8192.0f * kBendRangeSemitones;
        break;
    default:
        break;
    }
}

void DemoSynth::noteOn(int32_t note, float velocity)
{
    // The same key again restarts its voice; else a free voice, else the quietest releasing
    // one, else the oldest.
    auto chosen = std::find_if(voices_.begin(), voices_.end(),
                               [note](const Voice& voice) { return voice.active() && voice.note() == note; });
    if (chosen == voices_.end())
        chosen = std::find_if(voices_.begin(), voices_.end(), [](const Voice& voice) { return !voice.active(); });
    // Reached only when all voices are sounding. The comparison puts releasing voices ahead of
    // held ones, then ranks the former by level and the latter by start order: with one held voice
    // and two releasing at 0.4 and 0.1, the one at 0.1 is taken.
    if (chosen == voices_.end())
        chosen = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            if (a.releasing() != b.releasing())
                return a.releasing();
            return a.releasing() ? a.level() < b.level() : a.order() < b.order();
        });
    // The counter grows with each start, so a lower order means an older note.
    chosen->start(note, velocity, sampleRate(), ++notesStarted_);
}

void DemoSynth::noteOff(int32_t note)
{
    for (Voice& voice : voices_) {
        if (!voice.active() || voice.note() != note || voice.releasing())
            continue;
        // With the pedal down the voice is only marked and sounds on; it does not count as
        // releasing, so noteOn() ranks it with the held keys.
        if (sustainPedal_)
            voice.sustained = true;
        else
            voice.release();
    }
}

void DemoSynth::controlChange(int32_t controller, int32_t value)
{
    switch (controller) {
    case kControllerModWheel:
        vibratoDepth_ = kFullVibratoSemitones * static_cast<float>(value) / 127.0f;
        break;
    case kControllerVolume: {
        const float share = static_cast<float>(value) / 127.0f;
        // Squaring gives finer control at the quiet end: 127 gives 1, and 64 gives about 0.25, or
        // -12 dB.
        channelVolume_ = share * share;
        break;
    }
    case kControllerSustain:
        sustainPedal_ = value >= 64;
        // Lifting the pedal releases just the voices whose keys went up while it was down; keys
        // still held keep sounding.
        if (!sustainPedal_) {
            for (Voice& voice : voices_) {
                if (voice.sustained) {
                    voice.sustained = false;
                    voice.release();
                }
            }
        }
        break;
    // Stops the voices outright, where All Notes Off below lets them go through their release.
    case kControllerAllSoundOff:
        for (Voice& voice : voices_)
            voice.stop();
        break;
    case kControllerAllNotesOff:
        for (Voice& voice : voices_)
            voice.release();
        break;
    default:
        break;
    }
}
