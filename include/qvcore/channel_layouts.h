#pragma once
// The main channel layouts a description offers, one int32 flag each, with the channel format
// code the hook sends (SetSampleRateAndFormat, OpenInstanceRecord) while that layout is in use.
// An instrument uses only the stereo and mono outputs.
#include <cstdint>

#include "qvcore/core_description.h"
#include "qvcore/global_names_switch.h"

namespace qvcore {

struct OfferedLayout {
    uint32_t flag;          // CoreDescription offset of the int32 that offers the layout
    int32_t channelFormat;  // its channel format code
    const char* name;
};

inline constexpr OfferedLayout kOfferedLayouts[] = {
    {DescriptionField::StereoLayout, 1, "Stereo"},
    {DescriptionField::MonoLayout, 0, "Mono"},
    {DescriptionField::MonoToStereoLayout, 1, "Mono to stereo"},
    {DescriptionField::LrcLayout, 3, "LRC"},
    {DescriptionField::LrsLayout, 4, "LRS"},
    {DescriptionField::QuadLayout, 6, "Quad"},
    {DescriptionField::LrcsLayout, 5, "LRCS"},
    {DescriptionField::Surround50Layout, 7, "5.0"},
    {DescriptionField::Surround51Layout, 8, "5.1"},
    {DescriptionField::Surround70SddsLayout, 10, "7.0 SDDS"},
    {DescriptionField::Surround70Layout, 9, "7.0"},
    {DescriptionField::Surround71SddsLayout, 13, "7.1 SDDS"},
    {DescriptionField::Surround71Layout, 12, "7.1"},
    {DescriptionField::Surround702Layout, 11, "7.0.2"},
    {DescriptionField::Surround91Layout, 14, "9.1"},
};

inline bool IsInstrumentLayout(const OfferedLayout& layout)
{
    return layout.flag == DescriptionField::StereoLayout || layout.flag == DescriptionField::MonoLayout;
}

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::OfferedLayout;
using qvcore::kOfferedLayouts;
using qvcore::IsInstrumentLayout;
#endif
