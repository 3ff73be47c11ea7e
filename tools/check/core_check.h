#pragma once
// check-core: a plug-in core's side of the contract, checked by calling the core as the module
// does, one PASS, FAIL or WARN line per check.
#include <ostream>
#include <string>

#include "state_archive.h"

namespace HostTool {

// Loads the core from corePath and hands its instances coreConfig and shortName as the module
// would, in a worker process (the qvhost.exe beside this program), so that a core that crashes or
// never returns fails the check it was in and the run goes on. Writes a summary of its
// description, one line per check, each flushed as it is known, and a last line counting the
// failures; returns 0 when no check failed, else 1. With state folders, it compares the states
// kept there with this build, then saves this build's (state_archive.h).
int CheckCore(const std::string& corePath, const std::string& coreConfig, const std::string& shortName,
              std::ostream& out, const StateFolders& states = {});

}  // namespace HostTool
