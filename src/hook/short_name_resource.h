#pragma once
#include <windows.h>

#include <optional>
#include <string>

// Reads the short name of the given module now; a name too long for the core's text fields is
// refused with a "Fatal Error" box.
std::optional<std::string> ReadShortNameResource(HMODULE module);
