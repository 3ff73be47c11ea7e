/*
 * Checks the stopwatch against direct readings of the Windows performance counter. The measured
 * stretch encloses one pair of readings and is enclosed by another, so both bounds hold however
 * long Sleep really takes.
 */
#include "util/stopwatch.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

int64_t Counter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double CounterSeconds(int64_t ticks)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

TEST(Stopwatch, NeverStartedGivesZero)
{
    Util::Stopwatch stopwatch;
    EXPECT_EQ(stopwatch.ElapsedSeconds(), 0.0);
}

TEST(Stopwatch, MeasuresOnceWithinTheSurroundingInterval)
{
    Util::Stopwatch stopwatch;
    const int64_t outerStart = Counter();
    stopwatch.Start();
    const int64_t innerStart = Counter();
    Sleep(2);
    const int64_t innerEnd = Counter();
    const double elapsed = stopwatch.ElapsedSeconds();
    const int64_t outerEnd = Counter();

    // The slack only absorbs rounding: x * (1 / f) and x / f may differ in the last bit.
    constexpr double kRounding = 1e-12;
    EXPECT_GE(elapsed, CounterSeconds(innerEnd - innerStart) * (1 - kRounding));
    EXPECT_LE(elapsed, CounterSeconds(outerEnd - outerStart) * (1 + kRounding));
    // The first reading also ended the measurement, so a second one without a new Start gives
    // zero.
    EXPECT_EQ(stopwatch.ElapsedSeconds(), 0.0);

    stopwatch.Start();
    EXPECT_GE(stopwatch.ElapsedSeconds(), 0.0);
    // Reading the time clears the running flag.
    EXPECT_FALSE(stopwatch.running);
}

}  // namespace
