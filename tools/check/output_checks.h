#pragma once
// What hosts do not see a core get wrong with its outputs: an output declared and never written
// (a silent channel in the musician's mixer), and a bus the host leaves out (null pointers, as
// for a bus it deactivated) that the core writes or reads all the same.
#include <cstddef>
#include <vector>

#include "check_report.h"
#include "core_session.h"
#include "qvcore/core_description.h"

namespace HostTool {

// What an instrument's output buffers hold before each block: a finite value no core writes.
inline constexpr float kUnwrittenMarker = -8191.25f;

// One line for the outputs of an instrument's layout: written holds, per output slot (the main
// pair, then a pair per auxiliary output), whether any block changed the marker there. Only the
// first mainChannels of the main pair belong to the layout (at code 0 the second is a spare).
void ReportUnwrittenOutputs(const std::vector<bool>& written, size_t mainChannels, size_t mainSlots,
                            const std::string& check, Report& report);

// Blocks with each auxiliary output left out in turn (an instrument's), and with the side-chain
// left out (a core with auxiliary inputs); a core that faults on the missing bus fails.
void CheckAbsentBuses(const CoreConnection& core, const qvcore::CoreDescription& product, Report& report);

}  // namespace HostTool
