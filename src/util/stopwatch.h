#pragma once
#include <cstdint>

namespace Util {

// One-shot high-resolution timer: ElapsedSeconds reports the time since Start once, then 0.0
// until the next Start.
struct Stopwatch {
    bool running = false;
    int64_t startTick = 0;

    void Start();
    double ElapsedSeconds();
};

}  // namespace Util
