#pragma once
#include <windows.h>

#include <optional>
#include <string>

// The hook configuration text from the module's "QVHOOK" "CONFIG" resource: empty when the
// resource is absent or empty; absent, after a "Fatal Error" box, when it is unreadable or invalid.
std::optional<std::string> ReadHookConfigResource(HMODULE module);
