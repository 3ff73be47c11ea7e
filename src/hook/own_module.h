#pragma once
#include <windows.h>

// The module that contains this code, whichever way it was loaded (the hook module in a host,
// the test program in tests); null if it cannot be told.
HMODULE OwnModule();
