#include "vst3/component/controller_proxy.h"

#include "util/number_format.h"
#include "util/text.h"

namespace {
constexpr float kSevenBitMax = 127.0f;
constexpr float kFourteenBitMax = 16383.0f;
// Where a host's reset puts each proxy: a controller or the channel pressure at rest (0), the
// pitch bend at its centre. A default of 8192 for every proxy would reset the 7-bit controllers to
// 127: sustain held, all sound off, all notes off.
constexpr float kRestingValue = 0.0f;
constexpr float kPitchBendCentre = 8192.0f;
}  // namespace

ParameterEntry ControllerProxyEntry(uint32_t n, uint32_t coreCount)
{
    ParameterEntry entry;
    entry.id = coreCount + n;
    entry.kind = ParameterKind::Continuous;
    entry.curve = ParameterCurve::ControllerProxy;
    entry.name = Util::Arg("Controller %1", Util::ToString(n));
    entry.units = "cc";
    entry.min = 0.0f;
    entry.max = n >= kChannelPressureProxy ? kFourteenBitMax : kSevenBitMax;
    entry.defaultValue = n == kPitchBendProxy ? kPitchBendCentre : kRestingValue;
    entry.automatable = false;
    entry.minusInfinityAtMin = false;
    return entry;
}
