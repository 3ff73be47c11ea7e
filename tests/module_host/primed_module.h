#pragma once
// A primed copy of the module, loaded the way a host loads it, and unloaded at the end.
#include <windows.h>

#include <string>
#include <vector>

#include "pluginterfaces/base/ipluginbase.h"
#include "support/module_primer.h"

class PrimedModule {
public:
    // Primes <name>.vst3 beside the test program with the resources and loads it.
    PrimedModule(const std::wstring& name, const std::vector<PrimedResource>& resources);
    ~PrimedModule();
    PrimedModule(const PrimedModule&) = delete;
    PrimedModule& operator=(const PrimedModule&) = delete;

    bool loaded() const { return module_ != nullptr; }
    const std::string& error() const { return error_; }
    Steinberg::IPluginFactory* getPluginFactory() const;
    HMODULE handle() const { return module_; }

private:
    std::wstring path_;
    std::string error_;
    HMODULE module_ = nullptr;
};

// The resources of a product whose core is the test core beside the module.
std::vector<PrimedResource> TestCoreProduct(const std::string& hookConfig, const std::string& shortName = "Demo");
