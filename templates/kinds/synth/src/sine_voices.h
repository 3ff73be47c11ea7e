#pragma once
// Eight sine voices played from the block's MIDI: each note on takes a voice (the oldest when all
// sound), its note off lets it fade at the release time.
#include <array>
#include <cmath>
#include <cstdint>

#include "qvcore/process_records.h"

class SineVoices {
public:
    static constexpr int kVoiceCount = 8;

    // The block's notes, kept until the block is rendered; more than fit are dropped (no
    // allocation on the audio thread).
    void takeNotes(const qvcore::HostMidiEventsRecord& events);

    // Renders frameCount frames: for every frame, sink(frame, key, sample) for each sounding voice,
    // each note starting and stopping at its frame.
    template <typename Sink>
    void render(int32_t frameCount, float sampleRate, float releasePerSample, Sink&& sink);

private:
    struct Note {
        uint32_t frame;
        uint8_t key;
        float velocity;  // 0: a note off
    };
    struct Voice {
        uint8_t key = 0;
        double hertz = 0;  // the key's pitch
        bool held = false;
        float level = 0;     // the velocity while held, falling after the note off
        double phase = 0;    // in cycles
        uint64_t start = 0;  // when the note started, to find the oldest voice
    };
    void play(const Note& note);

    std::array<Note, 256> notes_{};
    size_t noteCount_ = 0;
    std::array<Voice, kVoiceCount> voices_{};
    uint64_t notesPlayed_ = 0;
};

template <typename Sink>
void SineVoices::render(int32_t frameCount, float sampleRate, float releasePerSample, Sink&& sink)
{
    size_t next = 0;
    for (int32_t frame = 0; frame < frameCount; ++frame) {
        for (; next < noteCount_ && notes_[next].frame <= static_cast<uint32_t>(frame); ++next)
            play(notes_[next]);
        for (Voice& voice : voices_) {
            if (voice.level <= 0)
                continue;
            constexpr double kTwoPi = 6.28318530717958647692;
            sink(frame, voice.key, static_cast<float>(std::sin(kTwoPi * voice.phase)) * voice.level);
            voice.phase += voice.hertz / sampleRate;
            voice.phase -= static_cast<int64_t>(voice.phase);
            if (!voice.held)
                voice.level = voice.level > 1e-4f ? voice.level * (1.0f - releasePerSample) : 0.0f;
        }
    }
    for (; next < noteCount_; ++next)  // offsets past the block's end play at its end
        play(notes_[next]);
    noteCount_ = 0;
}
