#pragma once
// test_core.dll loaded for a test program. Scripts live in the DLL, so they last as long as some
// reference keeps it loaded; this one holds a reference for its own life.
#include <memory>
#include <vector>

#include "test_core_control.h"

class TestCoreClient {
public:
    TestCoreClient();  // loads the DLL next to the test program and resets its scripts

    bool loaded() const { return control_ != nullptr && coreCallback_ != nullptr; }
    const TestCoreControl& control() const { return *control_; }
    qvcore::CoreCallbackFn coreCallback() const { return coreCallback_; }
    std::vector<TestCoreCall> journal() const;

private:
    struct ModuleRelease {
        void operator()(void* module) const;
    };
    std::unique_ptr<void, ModuleRelease> module_;
    const TestCoreControl* control_ = nullptr;
    qvcore::CoreCallbackFn coreCallback_ = nullptr;
};
