#pragma once
// The hosts the component tells apart by the name they report.
#include <cstdint>

#include "pluginterfaces/base/ftypes.h"

enum class HostKind : int32_t {
    Nuendo = 0,
    FruityWrapper = 1,
    WaveLab7 = 2,
    Audition = 3,
    Reaper = 4,
    Other = 5,
};

// name: the host's NUL-terminated name as IHostApplication::getName gives it (at most 128 units,
// of which the first 127 are read). Each unit is narrowed to its low byte and the result is
// compared without regard to ASCII case; the first known host named in it wins. Null gives Other.
HostKind RecognizeHost(const Steinberg::char16* name);
