#pragma once
// Windows device names (CON, PRN, AUX, NUL, COM1-9, LPT1-9), which Windows opens as the device
// whatever the extension or case: a tool that writes "aux.wav" writes nothing and says it did.
#include <optional>
#include <string>

namespace HostTool {

// Why the path's last component cannot be written as a file, or none when it can.
std::optional<std::string> DeviceNameProblem(const std::string& path);

}  // namespace HostTool
