#pragma once
// Runs a call into a core on a thread of its own and tells whether it ran to its end or the core
// faulted on memory (as a core does that writes through a null channel pointer). The checker goes
// on after such a fault: the faulting thread ends there, the rest of the process is untouched.
#include <functional>

namespace HostTool {

// False when the body faulted on memory; what it held on the way is not given back.
bool RunsWithoutCrashing(const std::function<void()>& body);

}  // namespace HostTool
