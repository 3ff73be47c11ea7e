/*
 * Reserves whole pages plus one, takes all access from the last, and places the bytes right
 * against its start.
 */
#include "guarded_memory.h"

#include <windows.h>

#include <new>

namespace HostTool {
namespace {

size_t PageSize()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
}

}  // namespace

GuardedMemory::GuardedMemory(size_t bytes) : bytes_(bytes)
{
    const size_t page = PageSize();
    // Rounds up to whole pages: with 4096-byte pages, 2304 bytes give 4096, and data_ starts 1792
    // bytes in.
    readableSize_ = (bytes + page - 1) / page * page;
    base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, readableSize_ + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!base_)
        throw std::bad_alloc();
    DWORD previous = 0;
    VirtualProtect(base_ + readableSize_, page, PAGE_NOACCESS, &previous);
    data_ = base_ + readableSize_ - bytes;
}

GuardedMemory::~GuardedMemory()
{
    if (base_)
        VirtualFree(base_, 0, MEM_RELEASE);
}

GuardedMemory::GuardedMemory(GuardedMemory&& other) noexcept
    : base_(other.base_), readableSize_(other.readableSize_), data_(other.data_), bytes_(other.bytes_)
{
    // The null base_ keeps the moved-from object's destructor from releasing pages the new one now
    // owns.
    other.base_ = nullptr;
    other.data_ = nullptr;
}

void GuardedMemory::makeUnreadable()
{
    DWORD previous = 0;
    if (base_ && readableSize_ > 0)
        VirtualProtect(base_, readableSize_, PAGE_NOACCESS, &previous);
}

}  // namespace HostTool
