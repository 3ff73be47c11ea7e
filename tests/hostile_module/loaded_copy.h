#pragma once
// A primed copy of the module, loaded as a host loads it, scanned (factory, classes, one
// component created and released) and unloaded, with the file removed afterwards.
#include <string>
#include <vector>

#include "support/module_primer.h"

struct ScanResult {
    bool primed = false;
    bool loaded = false;
    bool hasFactory = false;
    int classes = 0;
    bool componentCreated = false;
    bool unloaded = false;
    std::string error;
};

ScanResult ScanPrimedCopy(const std::wstring& name, const std::vector<PrimedResource>& resources);
