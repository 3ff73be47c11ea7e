#include "hook/thread_number.h"

// The identifier GetCurrentThreadId answers, read where that function reads it: the thread's
// environment block (client id, thread half). The process path asks for it on every block, and
// this way that is no call into the system.
int32_t CurrentThreadNumber()
{
    uint32_t id;
    asm("movl %%gs:0x48, %0" : "=r"(id));
    return static_cast<int32_t>(id);
}
