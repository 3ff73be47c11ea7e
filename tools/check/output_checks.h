#pragma once
// What hosts do not see a core get wrong with its buses: an output declared and never written (a
// silent channel in the musician's mixer); a bus the host leaves out (null pointers or a count of
// 0, as for a bus it deactivated) that the core writes or reads all the same; a side-chain
// narrower than the core expects; buffers kept from one block to the next.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "check_blocks.h"
#include "check_report.h"
#include "core_session.h"
#include "qvcore/core_description.h"

namespace HostTool {

// What an instrument's output buffers hold before each block: a finite value no core writes.
inline constexpr float kUnwrittenMarker = -8191.25f;

// One line for the outputs of an instrument's layout: written holds, per output slot (the main
// pair, then a pair per auxiliary output), whether any block that plays a note changed the marker
// there. Only the first mainChannels of the main pair belong to the layout (at code 0 the second
// is a spare).
void ReportUnwrittenOutputs(const std::vector<bool>& written, size_t mainChannels, size_t mainSlots,
                            const std::string& check, Report& report);

// Blocks that play a note with one bus given as a host may give it.
struct BusCase {
    std::string check;
    std::string passNote;
    std::string crashAdvice;  // the line's end when the core crashes on it
    std::function<void(BlockChannels&)> leaveOut;
    bool sideChainGiven = true;
    uint32_t sideChainChannels = UINT32_MAX;  // at most this many side-chain pointers
};

// Each auxiliary output of an instrument left out in turn; the side-chain left out both ways hosts
// do (no bus, and every bus with null pointers); each side-chain bus of several left out alone; a
// mono side-chain.
std::vector<BusCase> BusCases(const qvcore::CoreDescription& product);
void CheckBusCase(const CoreConnection& core, const qvcore::CoreDescription& product, const BusCase& busCase,
                  Report& report);

// Blocks whose buffers and pointer arrays move every block, the previous block's made unreadable.
void CheckMovingBuffers(const CoreConnection& core, const qvcore::CoreDescription& product, Report& report);

}  // namespace HostTool
