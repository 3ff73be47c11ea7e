#pragma once
// Counts, per function, the calls a loaded module makes through its import table on one chosen
// thread. Every import slot is pointed at a small stub that compares the calling thread with the
// chosen one, counts on a match and jumps on to the original function, so the counted code runs
// unchanged apart from those few instructions.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "import_class.h"

struct ImportCount {
    std::string module;  // the label given to patch()
    std::string dll;
    std::string function;
    ImportClass kind;
    uint64_t calls;
};

class ImportCounter {
public:
    ImportCounter();
    ~ImportCounter();  // puts every import slot back
    ImportCounter(const ImportCounter&) = delete;
    ImportCounter& operator=(const ImportCounter&) = delete;

    // Redirects every function import of the module; false (with the reason) when it cannot.
    bool patch(HMODULE module, const std::string& label, std::string* error);
    // Calls are counted on this thread only; 0 counts none.
    void countThread(DWORD threadId);
    void reset();
    // Functions called at least once since the last reset.
    std::vector<ImportCount> calledImports() const;
    uint64_t total(const std::string& label, ImportClass kind) const;

private:
    struct Stub;
    struct Patched {
        std::string module;
        std::string dll;
        std::string function;
        ImportClass kind;
        uint64_t* slot;  // the import address table entry
        uint64_t original;
        Stub* stub;
    };

    Stub* makeStub(uint64_t target);

    uint8_t* code_ = nullptr;  // the thread slot, then the stubs
    size_t stubCount_ = 0;
    std::vector<Patched> patched_;
};
