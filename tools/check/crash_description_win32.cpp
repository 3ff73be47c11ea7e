#include "crash_description.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace HostTool {
namespace {

// The export with the highest address at or below rva: name and address; null when none is.
const char* NearestExport(const uint8_t* base, uint32_t rva, uint32_t& exportRva)
{
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (directory.VirtualAddress == 0 || directory.Size == 0)
        return nullptr;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    const char* nearest = nullptr;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const DWORD at = functions[ordinals[i]];
        if (at <= rva && (!nearest || at > exportRva)) {
            nearest = reinterpret_cast<const char*>(base + names[i]);
            exportRva = at;
        }
    }
    return nearest;
}

}  // namespace

std::string ExceptionName(uint32_t code)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    const char* name = nullptr;
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: name = "access violation"; break;
    case EXCEPTION_IN_PAGE_ERROR: name = "in-page error"; break;
    case EXCEPTION_STACK_OVERFLOW: name = "stack overflow"; break;
    case EXCEPTION_ILLEGAL_INSTRUCTION: name = "illegal instruction"; break;
    case EXCEPTION_PRIV_INSTRUCTION: name = "privileged instruction"; break;
    case EXCEPTION_INT_DIVIDE_BY_ZERO: name = "integer division by zero"; break;
    case EXCEPTION_INT_OVERFLOW: name = "integer overflow"; break;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: name = "floating-point division by zero"; break;
    case EXCEPTION_FLT_INVALID_OPERATION: name = "invalid floating-point operation"; break;
    case EXCEPTION_DATATYPE_MISALIGNMENT: name = "misaligned data"; break;
    case EXCEPTION_BREAKPOINT: name = "breakpoint"; break;
    case 0xC0000409: name = "stack buffer overrun"; break;
    case 0x20474343: name = "C++ exception not caught (GCC)"; break;
    case 0xE06D7363: name = "C++ exception not caught (MSVC)"; break;
    default: break;
    }
    return name ? std::string(name) + " (" + hex + ")" : std::string("exception ") + hex;
}

void DescribeAddress(const void* address, char* out, size_t size)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module) ||
        !module) {
        std::snprintf(out, size, "0x%p, in no loaded module", address);
        return;
    }
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, MAX_PATH);
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/')
            name = c + 1;
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto rva = static_cast<uint32_t>(static_cast<const uint8_t*>(address) - base);
    uint32_t exportRva = 0;
    if (const char* nearest = NearestExport(base, rva, exportRva))
        std::snprintf(out, size, "%s+0x%X (%s+0x%X)", name, rva, nearest, rva - exportRva);
    else
        std::snprintf(out, size, "%s+0x%X", name, rva);
}

}  // namespace HostTool
