/*
 * Turns a layout name or a number typed by the user into a speaker mask, trying the names first
 * because some of them, such as "5.1", also start with a digit.
 */
#include "speaker_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace HostTool {

namespace {

struct NamedLayout {
    const char* name;
    uint64_t mask;
};

// L R C LFE Ls Rs as bits 0 to 5, Lc Rc 6 and 7, S 8, Sl Sr 9 and 10, Tsl Tsr 24 and 25.
constexpr NamedLayout kLayouts[] = {
    {"mono", 0x80000},  {"stereo", 0x3},   {"lrc", 0x7},        {"lrs", 0x103},      {"lrcs", 0x107},
    {"quad", 0x33},     {"5.0", 0x37},     {"5.1", 0x3F},       {"7.0", 0x637},      {"7.0sdds", 0xF7},
    {"7.1", 0x63F},     {"7.1sdds", 0xFF}, {"7.0.2", 0x3000637}, {"9.1", 0x300063F},
};

}  // namespace

// Kept by hand beside the table: a layout added to kLayouts has to be added here too.
const char kSpeakerLayoutNames[] = "mono, stereo, lrc, lrs, lrcs, quad, 5.0, 5.1, 7.0, 7.0sdds, 7.1, 7.1sdds, 7.0.2, 9.1";

std::optional<uint64_t> ParseSpeakerLayout(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedLayout& layout : kLayouts)
        if (lower == layout.name)
            return layout.mask;
    // strtoull would accept leading spaces and a sign, and turn "-1" into a mask with every bit
    // set, so the text must start with a digit.
    if (lower.empty() || !std::isdigit(static_cast<unsigned char>(lower[0])))
        return std::nullopt;
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: "0x3f" and "63" both give the mask of 5.1.
    const unsigned long long mask = std::strtoull(lower.c_str(), &end, 0);
    // Text left after the number is refused: "5.2" stops at the dot.
    if (end == nullptr || *end != '\0' || mask == 0)
        return std::nullopt;
    return static_cast<uint64_t>(mask);
}

}  // namespace HostTool
