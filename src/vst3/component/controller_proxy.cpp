/*
 * Builds the table entry of one controller proxy from its number; only the id also depends on how
 * many core parameters come before it.
 */
#include "vst3/component/controller_proxy.h"

#include "util/number_format.h"
#include "util/text.h"

namespace {
constexpr float kSevenBitMax = 127.0f;
constexpr float kFourteenBitMax = 16383.0f;
constexpr float kProxyDefault = 8192.0f;  // the pitch-bend centre, for every proxy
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
    // Proxies from 128 up carry a value spread over two seven-bit data bytes, hence 16383 (2^14 -
    // 1) in place of 127.
    entry.max = n >= kChannelPressureProxy ? kFourteenBitMax : kSevenBitMax;
    entry.defaultValue = kProxyDefault;
    entry.automatable = false;
    entry.minusInfinityAtMin = false;
    return entry;
}
