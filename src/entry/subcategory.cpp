/*
 * Translates the core's subcategory bits into VST 3 text by walking the mask from bit 0 to bit 15.
 */
#include "entry/subcategory.h"

#include <array>

namespace {

constexpr unsigned kInstrumentBit = 13;

// Indexed by mask bit.
constexpr std::array<const char*, 16> kMaskNames = {
    "Analyzer", "Delay",      "Distortion",  "Dynamics",   "EQ",       "Filter", "Generator", "Mastering",
    "Modulation", "Reverb",   "Restoration", "PitchShift", "Surround", nullptr,  "Vocals",    "Spatial",
};

}  // namespace

std::string SubcategoryText(uint32_t mask, bool instrument)
{
    if (instrument)
        return "Instrument";
    std::string names;
    for (unsigned bit = 0; bit < kMaskNames.size(); ++bit) {
        if ((mask & (1u << bit)) == 0)
            continue;
        // Assigns instead of appending: mask 0x6002 collects "|Delay", drops it for "|Instrument"
        // at bit 13, then adds "|Vocals", giving "Fx|Instrument|Vocals". The branch also keeps the
        // table's null entry from being appended.
        if (bit == kInstrumentBit)
            names = "|Instrument";
        else
            names += std::string("|") + kMaskNames[bit];
    }
    return "Fx" + names;
}
