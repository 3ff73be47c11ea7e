#pragma once
// States of a core kept across its builds, so that a vendor learns before shipping when a new
// build would restore an old state to other values: one build saves them (its defaults, and
// every parameter moved away from its default) with the plain values each should restore; a
// later build restores each and compares, value by value, each value matched to this build's
// parameters by index and name (kept_states.h has the files, kept_parameter_match.h the matching).
#include <optional>
#include <string>
#include <vector>

#include "check_report.h"
#include "core_session.h"
#include "kept_states.h"
#include "qvcore/core_description.h"
#include "qvcore/parameter_records.h"

namespace HostTool {

struct StateFolders {
    std::string saveTo;       // empty: no states saved
    std::string compareWith;  // empty: none compared
};

// A state of this build (its defaults, or every parameter moved away from its default) with the
// values it holds; none, with the reason, when the core gives none.
std::optional<KeptState> StateOfThisBuild(const CoreConnection& core, const qvcore::CoreDescription& product,
                                          const std::vector<qvcore::ParameterDescription>& parameters,
                                          const std::string& name, bool moved, std::string& problem);

// Saves the states of this build's layout, unless that layout's folder holds kept states already
// (they stay the reference) or a check of this run failed (report counts them).
void SaveStates(const CoreConnection& core, const qvcore::CoreDescription& product,
                const std::vector<qvcore::ParameterDescription>& parameters, const std::string& folder, Report& report);

// Restores every kept state into this build (none kept yet passes, saying so): fails naming each
// value that comes back otherwise, each state this build refuses, a damaged one, one of another
// layout id, and a parameter moved or renamed under the layout version it was kept with; warns
// when the payload grew or parameters were added under it. parameters: none after a parameter
// fault, and then the comparison is skipped, saying why.
void CompareStates(const CoreConnection& core, const qvcore::CoreDescription& product,
                   const std::vector<qvcore::ParameterDescription>& parameters, const std::string& folder,
                   Report& report);

}  // namespace HostTool
