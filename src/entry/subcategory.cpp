#include "entry/subcategory.h"

#include "qvcore/subcategory_mask.h"

using namespace qvcore;

std::string SubcategoryText(uint32_t mask, bool instrument)
{
    if (instrument)
        return "Instrument";
    std::string names;
    for (const NamedSubcategory& subcategory : kSubcategoryNames) {
        if ((mask & subcategory.bit) == 0)
            continue;
        if (subcategory.bit == SubcategoryBit::Instrument)
            names = "|Instrument";
        else
            names += std::string("|") + subcategory.name;
    }
    return "Fx" + names;
}
