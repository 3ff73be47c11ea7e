#pragma once
// Locating a resource of a module by ANSI type and name and reaching its bytes.
#include <windows.h>

#include <string_view>

struct ResourceLookup {
    enum class Status { Found, NotFound, CantLoad, CantLock };
    Status status = Status::NotFound;
    // Valid while the module stays loaded; empty unless found.
    std::string_view bytes;
};

ResourceLookup LookUpResource(HMODULE module, const char* type, const char* name);
