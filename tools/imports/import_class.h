#pragma once
// What a call through an import costs the audio thread, by the function's name and its DLL.
#include <string_view>

enum class ImportClass {
    Allocation,  // the heap: the C runtime's allocator and the system's
    Lock,        // taking or giving back a lock, or waiting on one
    SystemCall,  // any other call into the system's DLLs
    Runtime,     // any other C runtime function (memcpy, strlen, ...): no system call
};

ImportClass ClassifyImport(std::string_view dll, std::string_view function);
const char* ImportClassName(ImportClass kind);
