#pragma once
// Puts the core where the primed module looks for it, so that the module can be loaded as a host
// loads it while its module info is made; anything put there only for that is taken away again.
#include <memory>
#include <string>

#include "prime_options.h"

class CoreForDescribing {
public:
    virtual ~CoreForDescribing() = default;
    // Where the module finds the core, for the report.
    virtual std::string describe() const = 0;
};

struct PlacedCore {
    std::unique_ptr<CoreForDescribing> core;  // null on failure
    std::string error;
};

// moduleFolder: the bundle's Contents\x86_64-win. A bare "PATH" file name puts the core into the
// bundle for good; a "PATH" with folders that names no file yet gets a copy in the module's folder
// (the module's own fallback); a module without "PATH" gets a "CorePath" value below the current
// user, the earlier value (if any) restored at the end.
PlacedCore PlaceCoreForDescribing(const PrimeOptions& options, const std::string& moduleFolder);
