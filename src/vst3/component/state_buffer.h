#pragma once
// Byte buffers for state transfers, shared by every instance of the process. Fresh pages for
// every state cost far more than copying it, so a buffer given back is kept for the next
// transfer; but only one, the largest, because hosts rarely save or restore two states at once:
// what stays is about the largest state handled, not two buffers per instance for life.
#include <cstdint>
#include <vector>

class StateBuffer {
public:
    // Takes the kept buffer, or an empty one when another transfer has it.
    StateBuffer();
    // Gives the buffer back, with whatever memory it holds.
    ~StateBuffer();
    StateBuffer(const StateBuffer&) = delete;
    StateBuffer& operator=(const StateBuffer&) = delete;

    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};
