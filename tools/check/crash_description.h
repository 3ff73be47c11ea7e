#pragma once
// A crash told as a vendor can look it up: the exception by its name and code, the address as
// the module's file name and the offset in it, with the nearest export before it where it has one.
#include <cstddef>
#include <cstdint>
#include <string>

namespace HostTool {

// "access violation" for 0xC0000005; the bare code for one without a name here.
std::string ExceptionName(uint32_t code);
// "broken_core.dll+0x1a2b (PluginCoreCallback+0x3c)"; written into out (size bytes, terminated)
// without touching the heap, which a crashing core may have damaged.
void DescribeAddress(const void* address, char* out, size_t size);

}  // namespace HostTool
