/*
 * Wraps LoadLibraryW in a unique_ptr that frees the module at scope exit and is empty if loading
 * failed.
 */
#pragma once
#include <windows.h>

#include <memory>
#include <string>

struct LibraryFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using LoadedLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer>;

inline LoadedLibrary LoadLibraryNamed(const std::wstring& name) { return LoadedLibrary(LoadLibraryW(name.c_str())); }
