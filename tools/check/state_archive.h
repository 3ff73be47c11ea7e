#pragma once
// States of a core kept across its builds, so that a vendor learns before shipping when a new
// build would restore an old state to other values: one build saves them (its defaults, and
// every parameter moved away from its default) with the plain values each should restore; a
// later build restores each and compares, value by value. Kept in a folder per state layout:
// <folder>/layout-<id>-v<version>/<name>.state (the module's header and the payload, as a host
// stores it) and <name>.json (the layout and the values).
#include <string>
#include <vector>

#include "check_report.h"
#include "core_session.h"
#include "qvcore/core_description.h"
#include "qvcore/parameter_records.h"

namespace HostTool {

struct StateFolders {
    std::string saveTo;       // empty: no states saved
    std::string compareWith;  // empty: none compared
};

// Saves the states of this build's layout, unless that layout's folder is there already (its
// states stay the reference).
void SaveStates(const CoreConnection& core, const qvcore::CoreDescription& product,
                const std::vector<qvcore::ParameterDescription>& parameters, const std::string& folder, Report& report);

// Restores every kept state into this build (none kept yet passes, saying so): fails naming each value that comes back otherwise
// and each state this build refuses; warns when the payload size or the parameter list changed
// under the layout version this build still declares.
void CompareStates(const CoreConnection& core, const qvcore::CoreDescription& product,
                   const std::vector<qvcore::ParameterDescription>& parameters, const std::string& folder,
                   Report& report);

}  // namespace HostTool
