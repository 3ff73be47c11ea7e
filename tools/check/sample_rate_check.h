#pragma once
// The core at the sample rates hosts run besides 48 kHz: it must take them, and the same input,
// timed in seconds, must give the same course over time at each (a core that counts its attack,
// release or delay in samples of one fixed rate runs faster or slower at the others).
#include "check_report.h"
#include "core_session.h"
#include "qvcore/core_description.h"

namespace HostTool {

void CheckSampleRates(const CoreConnection& core, const qvcore::CoreDescription& product, Report& report);

}  // namespace HostTool
