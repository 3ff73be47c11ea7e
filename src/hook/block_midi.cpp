#include "hook/block_midi.h"

#include <algorithm>

void BlockMidi::grow(size_t needed)
{
    const size_t capacity = std::max(needed, 2 * capacity_);
    // Both arrays exist before either replaces the old one: a failed allocation leaves the MIDI
    // as it was.
    std::unique_ptr<uint32_t[]> words(new uint32_t[capacity]);
    std::unique_ptr<uint32_t[]> offsets(new uint32_t[capacity]);
    std::copy(words_.get(), words_.get() + size_, words.get());
    std::copy(offsets_.get(), offsets_.get() + size_, offsets.get());
    words_ = std::move(words);
    offsets_ = std::move(offsets);
    capacity_ = capacity;
}
