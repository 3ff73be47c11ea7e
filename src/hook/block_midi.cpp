#include "hook/block_midi.h"

#include <algorithm>

void BlockMidi::grow(size_t needed)
{
    const size_t capacity = std::max(needed, 2 * capacity_);
    // The new storage exists before it replaces the old one: a failed allocation leaves the MIDI
    // as it was.
    std::unique_ptr<uint32_t[]> storage(new uint32_t[2 * capacity]);
    std::copy(words(), words() + size_, storage.get());
    std::copy(offsets(), offsets() + size_, storage.get() + capacity);
    storage_ = std::move(storage);
    capacity_ = capacity;
}
