#pragma once
// The core's calls into the system during the requests a host makes on its audio thread (Process
// and HostMidiEvents), counted through the core's own import table.
#include "check_report.h"
#include "core_session.h"
#include "qvcore/core_description.h"

namespace HostTool {

// Fails naming every allocation, lock and system call the core makes in those requests.
void CheckAudioThreadCalls(const CoreConnection& core, const qvcore::CoreDescription& product, Report& report);

}  // namespace HostTool
