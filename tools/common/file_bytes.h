#pragma once
// Whole files read and written by UTF-8 path.
#include <cstdint>
#include <string>
#include <vector>

#include "parsed.h"

namespace HostTool {

Parsed<std::vector<uint8_t>> ReadFileBytes(const std::string& path);
// Returns an error text, or "" when the file was written completely; a Windows device name is
// refused, nothing written.
std::string WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace HostTool
