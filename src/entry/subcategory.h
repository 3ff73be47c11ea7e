#pragma once
// The VST 3 subcategory text of the module's classes, from the core's subcategory mask.
#include <cstdint>
#include <string>

// "Instrument" for an instrument. Otherwise "Fx" followed by one "|Name" per set mask bit,
// lowest first; bit 13 marks an effect that also plays as an instrument and replaces the names
// of the lower bits with "Instrument" ("Fx|Instrument"). Bits 16-31 are ignored.
std::string SubcategoryText(uint32_t mask, bool instrument);
