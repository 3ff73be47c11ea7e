#pragma once
// The checks of check-core in the groups its worker runs one after the other: each group is a
// unit of the time limit, and after a crash or a call that never returns, a new worker goes on
// with the next group.
#include <ostream>

#include "check_progress.h"
#include "check_report.h"

namespace HostTool {

// The groups after request.resumeAfter, reported; the ones before only where a later group needs
// what they find (the description, the parameters), and not at all when they are unfinished.
// Writes the summary of the description and the check lines; not the last line.
void RunCheckGroups(const CheckProgress& request, Report& report, std::ostream& out);

}  // namespace HostTool
