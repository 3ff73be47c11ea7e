/*
 * Keeps a module handle in an atomic, so threads can set and read it without a lock.
 */
#include "entry/module_instance.h"

#include <atomic>

namespace {
std::atomic<HMODULE> moduleInstance{nullptr};
}

HMODULE ModuleInstance() { return moduleInstance.load(std::memory_order_acquire); }

void SetModuleInstance(HMODULE module) { moduleInstance.store(module, std::memory_order_release); }
