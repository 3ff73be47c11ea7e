#pragma once
// The description's product version number (DescriptionField::ProductVersion): major, minor and
// patch in decimal digits, 1.2.3 as 10203. It names the editor's window class and decides which
// older layout identifiers a saved state may carry.
#include <cstdint>

#include "qvcore/global_names_switch.h"

namespace qvcore {

struct ProductVersionParts {
    uint32_t major;
    uint32_t minor;
    uint32_t patch;
};

// major 1 to 99, minor and patch 0 to 99.
constexpr uint32_t ProductVersionNumber(uint32_t major, uint32_t minor, uint32_t patch)
{
    return major * 10000 + minor * 100 + patch;
}

// Numbers below 10000 are read in an older four-digit form, major.minor.patch as
// major·1000 + minor·100 + patch·10 (9010 is 9.0.1).
constexpr ProductVersionParts SplitProductVersion(uint32_t number)
{
    if (number < 10000)
        return {(number / 1000) % 10, (number / 100) % 10, (number / 10) % 10};
    return {(number / 10000) % 100, (number / 100) % 100, number % 100};
}

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::ProductVersionParts;
using qvcore::ProductVersionNumber;
using qvcore::SplitProductVersion;
#endif
