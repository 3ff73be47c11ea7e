#include "import_counter_win32.h"

#include <cstring>

// Machine code of one stub (x86-64). rax and the flags are free to use at a call boundary; the
// argument registers and the stack are left alone, and the stub leaves by a jump, so the
// function returns straight to its caller.
struct ImportCounter::Stub {
    uint8_t code[32];
    uint64_t target;
    uint64_t calls;
    uint8_t pad[16];
};

namespace {

constexpr size_t kThreadSlotSize = 64;
constexpr size_t kMaxStubs = 8192;
constexpr size_t kCodeSize = kThreadSlotSize + kMaxStubs * 64;

bool IsExecutable(uint64_t address)
{
    MEMORY_BASIC_INFORMATION info{};
    if (!VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info))
        return false;
    return (info.Protect & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

void PutRelative(uint8_t* at, const uint8_t* instructionEnd, const void* target)
{
    const int32_t relative =
        static_cast<int32_t>(reinterpret_cast<const uint8_t*>(target) - instructionEnd);
    std::memcpy(at, &relative, sizeof relative);
}

bool WriteSlot(uint64_t* slot, uint64_t value)
{
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old))
        return false;
    *slot = value;
    DWORD ignored = 0;
    VirtualProtect(slot, sizeof *slot, old, &ignored);
    return true;
}

}  // namespace

ImportCounter::ImportCounter()
{
    code_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, kCodeSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
}

ImportCounter::~ImportCounter()
{
    for (const Patched& entry : patched_)
        WriteSlot(entry.slot, entry.original);
    // The stubs stay: a thread of the module may still be inside one.
}

ImportCounter::Stub* ImportCounter::makeStub(uint64_t target)
{
    static_assert(sizeof(Stub) == 64);
    if (!code_ || stubCount_ == kMaxStubs)
        return nullptr;
    auto* stub = reinterpret_cast<Stub*>(code_ + kThreadSlotSize + stubCount_++ * sizeof(Stub));
    uint8_t* c = stub->code;
    const uint8_t code[] = {
        0x65, 0x48, 0x8B, 0x04, 0x25, 0x48, 0x00, 0x00, 0x00,  // mov rax, gs:[0x48]   (the thread id in the TEB)
        0x48, 0x3B, 0x05, 0, 0, 0, 0,                          // cmp rax, [thread slot]
        0x75, 0x08,                                            // jne +8
        0xF0, 0x48, 0xFF, 0x05, 0, 0, 0, 0,                    // lock inc qword [calls]
        0xFF, 0x25, 0, 0, 0, 0,                                // jmp [target]
    };
    static_assert(sizeof code == 32);
    std::memcpy(c, code, sizeof code);
    PutRelative(c + 12, c + 16, code_);
    PutRelative(c + 22, c + 26, &stub->calls);
    PutRelative(c + 28, c + 32, &stub->target);
    stub->target = target;
    stub->calls = 0;
    return stub;
}

bool ImportCounter::patch(HMODULE module, const std::string& label, std::string* error)
{
    if (!code_) {
        *error = "VirtualAlloc failed";
        return false;
    }
    auto* base = reinterpret_cast<uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        *error = label + " has no imports";
        return false;
    }
    for (auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        const std::string dll = reinterpret_cast<const char*>(base + descriptor->Name);
        const DWORD namesAt = descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk : descriptor->FirstThunk;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA64*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA64*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            std::string function;
            if (IMAGE_SNAP_BY_ORDINAL64(names->u1.Ordinal)) {
                function = "#" + std::to_string(IMAGE_ORDINAL64(names->u1.Ordinal));
            } else {
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                function = reinterpret_cast<const char*>(byName->Name);
            }
            auto* slot = reinterpret_cast<uint64_t*>(&slots->u1.Function);
            const uint64_t original = *slot;
            // Imported variables (the C runtime's _iob and the like) are data, not calls.
            if (!IsExecutable(original))
                continue;
            Stub* stub = makeStub(original);
            if (!stub) {
                *error = "too many imports";
                return false;
            }
            if (!WriteSlot(slot, reinterpret_cast<uint64_t>(stub))) {
                *error = "VirtualProtect failed on " + label;
                return false;
            }
            patched_.push_back({label, dll, function, ClassifyImport(dll, function), slot, original, stub});
        }
    }
    FlushInstructionCache(GetCurrentProcess(), code_, kCodeSize);
    return true;
}

void ImportCounter::countThread(DWORD threadId)
{
    auto* slot = reinterpret_cast<volatile uint64_t*>(code_);
    *slot = threadId;
}

void ImportCounter::reset()
{
    for (const Patched& entry : patched_)
        reinterpret_cast<volatile uint64_t&>(entry.stub->calls) = 0;
}

std::vector<ImportCount> ImportCounter::calledImports() const
{
    std::vector<ImportCount> called;
    for (const Patched& entry : patched_) {
        const uint64_t calls = reinterpret_cast<volatile uint64_t&>(entry.stub->calls);
        if (calls)
            called.push_back({entry.module, entry.dll, entry.function, entry.kind, calls});
    }
    return called;
}

uint64_t ImportCounter::total(const std::string& label, ImportClass kind) const
{
    uint64_t sum = 0;
    for (const ImportCount& count : calledImports())
        if (count.module == label && count.kind == kind)
            sum += count.calls;
    return sum;
}
