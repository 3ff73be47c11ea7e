#include "entry/subcategory.h"

#include <gtest/gtest.h>

namespace {

struct SubcategoryCase
{
    uint32_t mask;
    bool instrument;
    const char* text;
};

TEST(Subcategory, MaskBitsAndInstrumentFlag)
{
    const SubcategoryCase cases[] = {
        {0, false, "Fx"},
        {0x88, false, "Fx|Dynamics|Mastering"},
        {0x1, false, "Fx|Analyzer"},
        {0x2 | 0x4 | 0x10 | 0x20 | 0x40, false, "Fx|Delay|Distortion|EQ|Filter|Generator"},
        {0x100 | 0x200 | 0x400 | 0x800 | 0x1000, false, "Fx|Modulation|Reverb|Restoration|PitchShift|Surround"},
        {0x4000 | 0x8000, false, "Fx|Vocals|Spatial"},
        // Bits 16-31 mean nothing.
        {0xFFFF0000, false, "Fx"},
        {0x80010000 | 0x200, false, "Fx|Reverb"},
        // The instrument flag wins over any mask.
        {0, true, "Instrument"},
        {0xFFFFFFFF, true, "Instrument"},
        {0x2000, true, "Instrument"},
        // Bit 13: an effect that also plays as an instrument; the lower bits are dropped, the
        // higher ones still follow.
        {0x2000, false, "Fx|Instrument"},
        {0x2000 | 0x1FF, false, "Fx|Instrument"},
        {0x2000 | 0x4000 | 0x8000 | 0x1, false, "Fx|Instrument|Vocals|Spatial"},
    };
    for (const SubcategoryCase& c : cases)
        EXPECT_EQ(SubcategoryText(c.mask, c.instrument), c.text) << std::hex << c.mask << " " << c.instrument;
}

}  // namespace
