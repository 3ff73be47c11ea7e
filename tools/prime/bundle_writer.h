#pragma once
// Writes a product's whole bundle: the primed module in Contents\x86_64-win (with the core beside
// it when "PATH" is a bare file name) and the module info in Contents\Resources, made by loading
// the module with the core given as a host does. No file it did not write is deleted or replaced.
#include <functional>
#include <string>
#include <vector>

#include "prime_options.h"
#include "primed_module_writer.h"

struct BundleResult {
    std::string error;               // empty on success
    std::vector<std::string> lines;  // what was written, for the report (check-core's lines were passed on)
};

// Called with each FAIL or WARN line of check-core's as soon as it is known.
using CheckLineHandler = std::function<void(const std::string& line)>;

// options.bundle is set.
BundleResult WriteBundle(const PrimeOptions& options, const std::vector<ModuleResource>& resources,
                         const CheckLineHandler& passOn);
