#pragma once
// What a state file holds, as people read it: the header the module writes before a core's
// payload (or what else the bytes are), and the parameter values an instance has after loading.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace HostTool {

class PluginInstance;

// One line: "state header: layout id 0x…, layout version …, payload … bytes", a VST 2 bank or
// program file, or bytes without the module's header.
std::string DescribeStateBytes(const std::vector<uint8_t>& bytes);

// Why the bytes are a state of the product cut short, or "": own is a state the product saved,
// whose header gives its layout id; a cut state begins with a header of that id naming more
// payload than follows it.
std::string CutStateProblem(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& own);

// The automatable parameters' values as the controller reports them, one line each: id, name,
// normalized value and the plug-in's own text with its unit.
void PrintParameterValues(const PluginInstance& plugin, std::ostream& out);

}  // namespace HostTool
