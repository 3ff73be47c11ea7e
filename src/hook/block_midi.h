#pragma once
// The MIDI of the block being processed: packed words and their sample offsets in two arrays of
// one length, as the core's HostMidiEvents record takes them, both in one allocation (the words,
// then the offsets). It grows like a vector (from operator new, so every count of the module's
// allocations sees it) but never fills room it is about to overwrite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// What each hook instance reserves off the audio thread: far more events than hosts send in a
// block (a first block of 5000 grows nothing on the audio thread); 64 KB an instance.
inline constexpr size_t kReservedBlockMidiEvents = 8192;

class BlockMidi {
public:
    void reserve(size_t capacity)
    {
        if (capacity > capacity_)
            grow(capacity);
    }

    size_t size() const { return size_; }
    uint32_t* words() { return storage_.get(); }
    uint32_t* offsets() { return storage_.get() + capacity_; }

    void push(uint32_t word, uint32_t sampleOffset)
    {
        if (size_ == capacity_)
            grow(size_ + 1);
        words()[size_] = word;
        offsets()[size_] = sampleOffset;
        ++size_;
    }

    // Room for up to `count` more events at the end, for a caller that writes a whole list in one
    // go (one size check for the list, not one per event); commit then keeps the first `written`.
    struct Room {
        uint32_t* words;
        uint32_t* offsets;
    };
    Room room(size_t count)
    {
        if (capacity_ - size_ < count)
            grow(size_ + count);
        return {words() + size_, offsets() + size_};
    }
    void commit(size_t written) { size_ += written; }

    // Drops the first `count` events; the others keep their order.
    void dropFront(size_t count)
    {
        if (count >= size_) {
            size_ = 0;
            return;
        }
        std::copy(words() + count, words() + size_, words());
        std::copy(offsets() + count, offsets() + size_, offsets());
        size_ -= count;
    }

private:
    // To at least `needed`, and at least twice the capacity so far.
    void grow(size_t needed);

    std::unique_ptr<uint32_t[]> storage_;  // capacity_ words, then capacity_ offsets
    size_t size_ = 0;
    size_t capacity_ = 0;
};
