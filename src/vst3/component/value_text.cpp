#include "vst3/component/value_text.h"

#include <cmath>
#include <limits>
#include <vector>

#include "util/number_format.h"
#include "util/text.h"

namespace {

constexpr double kMaxGeneratedValues = 100.0;
constexpr char kValueSeparator = '\t';

// A whole number in decimal, whatever its size (int32 cannot hold every float).
std::string WholeNumberText(double wholeNumber)
{
    return Util::ToString(wholeNumber, 0u, 'f');
}

// Rounds half away from zero, in double so that the difference of two rounded floats is exact.
double RoundHalfAway(float value)
{
    return std::round(static_cast<double>(value));
}

std::optional<std::string> OnOffText(const ParameterEntry& entry, float plain)
{
    // The threshold is absolute and ignores the entry's range. In a two-name list the off name
    // comes first.
    const bool on = plain >= 0.5f;
    if (entry.valueList.empty())
        return on ? "On" : "Off";
    const std::vector<std::string> names = Util::Split(entry.valueList, kValueSeparator);
    if (names.size() != 2)
        return std::nullopt;
    return names[on ? 1 : 0];
}

std::optional<std::string> SteppedListText(const ParameterEntry& entry, float plain)
{
    // Counts from the minimum: with min 1, plain 3.4 gives step 2, so the third name, or "2" when
    // there is no list.
    const double step = RoundHalfAway(plain) - RoundHalfAway(entry.min);
    if (entry.valueList.empty())
        return WholeNumberText(step);
    const std::vector<std::string> names = Util::Split(entry.valueList, kValueSeparator);
    // Written as a negation so that NaN is refused too; the cast below needs a value within the
    // list.
    if (!(step >= 0.0) || step >= static_cast<double>(names.size()))
        return std::nullopt;
    return names[static_cast<size_t>(step)];
}

std::string ContinuousText(const ParameterEntry& entry, float plain)
{
    // The floor text needs the entry's mark; without it the minimum is printed as a number.
    if (entry.minusInfinityAtMin && plain <= entry.min)
        return "-Inf";
    return Util::ToString(static_cast<double>(plain), 2u, 'f');
}

}  // namespace

std::optional<std::string> ValueText(const ParameterEntry& entry, float plain)
{
    switch (entry.kind) {
    case ParameterKind::Continuous:
        return ContinuousText(entry, plain);
    case ParameterKind::OnOff:
        return OnOffText(entry, plain);
    case ParameterKind::SteppedList:
        return SteppedListText(entry, plain);
    default:
        return std::nullopt;
    }
}

int32_t StepCount(const ParameterEntry& entry)
{
    switch (entry.kind) {
    case ParameterKind::Continuous:
        return 0;
    case ParameterKind::OnOff:
        return 1;
    default: {
        // A reversed, NaN or huge range must not reach the float-to-int conversion.
        const float units = entry.max - entry.min;
        // False for NaN as well, so reversed, NaN and under-one-unit ranges all give 0. Larger
        // ranges are cut to whole units below: 10.7 gives 10.
        if (!(units >= 1.0f))
            return 0;
        constexpr float kLargest = 2147483648.0f;  // 2^31, the first float past int32
        return units >= kLargest ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(units);
    }
    }
}

size_t ValueNameCount(const ParameterEntry& entry)
{
    return Util::Split(entry.valueList, kValueSeparator).size();
}

std::string GeneratedValueList(float min, float max)
{
    const double first = RoundHalfAway(min);
    const double last = RoundHalfAway(max);
    // NaN fails these comparisons. 0 to 99 makes exactly 100 values and passes; 0 to 100 makes 101
    // and gives an empty list. Passing also keeps the int conversion below in range.
    if (!(first >= 0.0 && first <= last && last - first + 1.0 <= kMaxGeneratedValues))
        return {};
    std::string list;
    const int count = static_cast<int>(last - first) + 1;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            list += kValueSeparator;
        // A range of 1.5 to 4.4 rounds to 2 and 4, giving 2, 3 and 4.
        list += WholeNumberText(first + i);
    }
    return list;
}
