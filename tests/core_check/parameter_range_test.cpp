// check-core's default-in-range check at its boundaries: a default exactly at either end of its
// range passes, the nearest value beyond either end fails, for negative ranges too; the message
// shows the value precisely enough to see that it is beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "parameter_check.h"

using namespace qvcore;
using namespace HostTool;

namespace {

// Serve only as directions for std::nextafter. Being floats, they select its float overload, so a
// step is one float apart and not a far smaller double step.
constexpr float kUp = std::numeric_limits<float>::infinity();
constexpr float kDown = -std::numeric_limits<float>::infinity();

ParameterDescription Continuous(float minimum, float maximum, float defaultValue)
{
    // Value-initialised, so a field not set below holds no leftover stack bytes that the check
    // could trip over.
    ParameterDescription parameter{};
    std::strcpy(parameter.name, "Level");
    parameter.minimum = minimum;
    parameter.maximum = maximum;
    parameter.defaultValue = defaultValue;
    return parameter;
}

struct DefaultCase {
    const char* what;
    float minimum;
    float maximum;
    float defaultValue;
    // No value means the default must be accepted; otherwise this is the whole message, which does
    // not carry the parameter's name.
    std::optional<std::string> problem;
};

TEST(ParameterCheck, DefaultInRangeAtItsBoundaries)
{
    // Floats between 8 and 16 lie 2^-20 apart, so the first one above 12 is about 12.00000095 and
    // prints as 12.000001. Between 32 and 64 the gap is 2^-18, which gives -60.000004. Fewer
    // digits would print the limit itself.
    const DefaultCase cases[] = {
        {"at the maximum", -60.0f, 12.0f, 12.0f, std::nullopt},
        {"at the minimum", -60.0f, 12.0f, -60.0f, std::nullopt},
        {"just inside the maximum", -60.0f, 12.0f, std::nextafter(12.0f, kDown), std::nullopt},
        {"just beyond the maximum", -60.0f, 12.0f, std::nextafter(12.0f, kUp), "default 12.000001 is outside -60 .. 12"},
        {"just beyond the minimum", -60.0f, 12.0f, std::nextafter(-60.0f, kDown),
         "default -60.000004 is outside -60 .. 12"},
        {"negative range, at the maximum", -10.0f, -2.0f, -2.0f, std::nullopt},
        {"negative range, at the minimum", -10.0f, -2.0f, -10.0f, std::nullopt},
        {"negative range, just beyond the maximum", -10.0f, -2.0f, std::nextafter(-2.0f, kUp),
         "default -1.9999999 is outside -10 .. -2"},
        {"negative range, just beyond the minimum", -10.0f, -2.0f, std::nextafter(-10.0f, kDown),
         "default -10.000001 is outside -10 .. -2"},
        {"negative range, a positive default", -10.0f, -2.0f, 2.0f, "default 2 is outside -10 .. -2"},
        {"a range of one value", -3.5f, -3.5f, -3.5f, std::nullopt},
        {"beyond a range of one value", -3.5f, -3.5f, std::nextafter(-3.5f, kUp), "default -3.4999998 is outside -3.5 .. -3.5"},
        {"a range across zero at zero", -1.0f, 1.0f, 0.0f, std::nullopt},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing the optionals catches a missed problem, a false alarm and a changed wording
        // alike, and a failing case does not stop the later ones.
        EXPECT_EQ(ParameterProblem(Continuous(c.minimum, c.maximum, c.defaultValue)), c.problem);
    }
}

}  // namespace
