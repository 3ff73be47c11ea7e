#pragma once
// Setting a core instance's parameters and saving its state as the module does, for the checks
// of its state: the round trip, and the states kept across builds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core_session.h"
#include "qvcore/parameter_records.h"

namespace HostTool {

// A plain value a share of the way up a parameter's range, on a whole step where it has steps.
float ValueAt(const qvcore::ParameterDescription& parameter, float share);
void SetParameter(const CoreInstanceSession& instance, int32_t index, float plain, uint32_t uiThread);
// The plain value the core reports; none when it refuses.
std::optional<float> ParameterValue(const CoreInstanceSession& instance, int32_t index);

// The guard byte after a state's payload, and the byte its payload starts filled with.
inline constexpr uint8_t kGuardByte = 0xA5;

struct SavedState {
    std::vector<uint8_t> payload;
    std::string problem;
};
// The payload area starts filled with prefill: a core that writes fewer bytes than it reported
// leaves some of it, which a second save with another prefill tells apart.
SavedState SaveState(const CoreInstanceSession& instance, uint8_t prefill);

}  // namespace HostTool
