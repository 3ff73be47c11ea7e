#include "hook/thread_number.h"

#include <windows.h>

int32_t CurrentThreadNumber() { return static_cast<int32_t>(GetCurrentThreadId()); }
