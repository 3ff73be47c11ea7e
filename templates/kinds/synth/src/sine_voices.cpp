/*
 * Turns MIDI words into notes and notes into voices. takeNotes starts its list afresh, so notes of
 * a block that was not rendered are lost; play runs for each note when rendering reaches its
 * frame.
 */
#include "sine_voices.h"

#include <cmath>

#include "midi_words.h"

using namespace qvcore;

namespace {

// A key's pitch in Hz, A4 (key 69) at 440 Hz.
double KeyHertz(uint8_t key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

}  // namespace

void SineVoices::takeNotes(const HostMidiEventsRecord& events)
{
    noteCount_ = 0;
    for (int32_t i = 0; i < events.count && noteCount_ < notes_.size(); ++i) {
        const uint32_t word = events.words[i];
        if (IsNoteOn(word))
            notes_[noteCount_++] = Note{events.offsets[i], MidiKeyOf(word), MidiVelocityOf(word) / 127.0f};
        else if (IsNoteOff(word))
            notes_[noteCount_++] = Note{events.offsets[i], MidiKeyOf(word), 0.0f};
    }
}

void SineVoices::play(const Note& note)
{
    if (note.velocity == 0) {
        for (Voice& voice : voices_)
            if (voice.held && voice.key == note.key)
                voice.held = false;
        return;
    }
    // The first silent voice is taken, otherwise the one with the smallest start. With starts 9,
    // 2, 3, 4, 5, 6, 7, 8 all sounding, the voice with start 2 is replaced at once, without a
    // fade.
    Voice* chosen = &voices_[0];
    for (Voice& voice : voices_) {
        if (voice.level <= 0) {
            chosen = &voice;
            break;
        }
        if (voice.start < chosen->start)
            chosen = &voice;
    }
    *chosen = Voice{note.key, KeyHertz(note.key), true, note.velocity, 0.0, ++notesPlayed_};
}
