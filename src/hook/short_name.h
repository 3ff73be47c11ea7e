#pragma once
#include <windows.h>

#include <optional>
#include <string>

// The product's short name from this module's own "QVHOOK" "SHORTNAME" resource, read once per
// process; absent when the resource is missing, empty or refused.
std::optional<std::string> ShortName();

// Reads the short name of the given module now; a name too long for the core's text fields is
// refused with a "Fatal Error" box.
std::optional<std::string> ReadShortNameResource(HMODULE module);
