/*
 * Measures time with the performance counter: Start stores a tick, and the next ElapsedSeconds
 * turns the difference into seconds.
 */
#include "util/stopwatch.h"

#include <windows.h>

namespace Util {

void Stopwatch::Start()
{
    running = true;
    LARGE_INTEGER now;
    startTick = QueryPerformanceCounter(&now) ? now.QuadPart : 0;
}

double Stopwatch::ElapsedSeconds()
{
    if (!running)
        return 0.0;
    // Cleared before the counter is read, so a failed reading also uses up the measurement.
    running = false;
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    if (!QueryPerformanceCounter(&now) || !QueryPerformanceFrequency(&frequency))
        return 0.0;
    return static_cast<double>(now.QuadPart - startTick) * (1.0 / static_cast<double>(frequency.QuadPart));
}

}  // namespace Util
