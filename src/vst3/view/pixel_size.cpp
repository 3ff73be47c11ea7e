/*
 * Calculates in double, where sums and differences of two int32 values are exact, and converts
 * only after a range check.
 */
#include "vst3/view/pixel_size.h"

#include <cmath>
#include <limits>

using Steinberg::int32;

int32 ToPixels(double value)
{
    // Only NaN differs from itself; it would fail both range tests below and reach the cast.
    if (!(value == value))
        return 0;
    constexpr double kLowest = std::numeric_limits<int32>::min();
    constexpr double kHighest = std::numeric_limits<int32>::max();
    if (value <= kLowest)
        return std::numeric_limits<int32>::min();
    if (value >= kHighest)
        return std::numeric_limits<int32>::max();
    return static_cast<int32>(value);
}

double WidthOf(const Steinberg::ViewRect& rect) { return static_cast<double>(rect.right) - rect.left; }

double HeightOf(const Steinberg::ViewRect& rect) { return static_cast<double>(rect.bottom) - rect.top; }

Steinberg::ViewRect SizedRect(int32 left, int32 top, double width, double height)
{
    // Truncating before the addition keeps the extent right for negative corners: left -10 and
    // width 5.5 give -5, not -4.
    return Steinberg::ViewRect(left, top, ToPixels(left + std::trunc(width)), ToPixels(top + std::trunc(height)));
}
