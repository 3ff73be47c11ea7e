#pragma once
#include <cstdint>

// The calling thread's system identifier, as the hook records its UI and processing threads.
int32_t CurrentThreadNumber();
