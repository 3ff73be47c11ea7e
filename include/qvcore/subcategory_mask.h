#pragma once
// The bits of the description's subcategory mask (DescriptionField::SubcategoryMask) and the VST 3
// subcategory each adds to an effect's "Fx": a mask of Dynamics | Mastering shows as
// "Fx|Dynamics|Mastering". An instrument is "Instrument" whatever its mask.
#include <cstdint>

#include "qvcore/global_names_switch.h"

namespace qvcore {

namespace SubcategoryBit {
inline constexpr uint32_t Analyzer = 0x1;
inline constexpr uint32_t Delay = 0x2;
inline constexpr uint32_t Distortion = 0x4;
inline constexpr uint32_t Dynamics = 0x8;
inline constexpr uint32_t Eq = 0x10;
inline constexpr uint32_t Filter = 0x20;
inline constexpr uint32_t Generator = 0x40;
inline constexpr uint32_t Mastering = 0x80;
inline constexpr uint32_t Modulation = 0x100;
inline constexpr uint32_t Reverb = 0x200;
inline constexpr uint32_t Restoration = 0x400;
inline constexpr uint32_t PitchShift = 0x800;
inline constexpr uint32_t Surround = 0x1000;
// An effect that also plays as an instrument: the names of the lower bits give way to
// "Fx|Instrument"; Vocals and Spatial still follow.
inline constexpr uint32_t Instrument = 0x2000;
inline constexpr uint32_t Vocals = 0x4000;
inline constexpr uint32_t Spatial = 0x8000;
}  // namespace SubcategoryBit

struct NamedSubcategory {
    uint32_t bit;
    const char* name;
};

// Lowest bit first, the order the names are appended in.
inline constexpr NamedSubcategory kSubcategoryNames[] = {
    {SubcategoryBit::Analyzer, "Analyzer"},       {SubcategoryBit::Delay, "Delay"},
    {SubcategoryBit::Distortion, "Distortion"},   {SubcategoryBit::Dynamics, "Dynamics"},
    {SubcategoryBit::Eq, "EQ"},                   {SubcategoryBit::Filter, "Filter"},
    {SubcategoryBit::Generator, "Generator"},     {SubcategoryBit::Mastering, "Mastering"},
    {SubcategoryBit::Modulation, "Modulation"},   {SubcategoryBit::Reverb, "Reverb"},
    {SubcategoryBit::Restoration, "Restoration"}, {SubcategoryBit::PitchShift, "PitchShift"},
    {SubcategoryBit::Surround, "Surround"},       {SubcategoryBit::Instrument, "Instrument"},
    {SubcategoryBit::Vocals, "Vocals"},           {SubcategoryBit::Spatial, "Spatial"},
};

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::NamedSubcategory;
using qvcore::kSubcategoryNames;
namespace SubcategoryBit = qvcore::SubcategoryBit;
#endif
