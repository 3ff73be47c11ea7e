#pragma once
// What the bundle's module says of itself when a host loads it with the core given: its module
// info and editor snapshots. They are made with a copy of the module in a private folder whose
// "PATH" names that very core file, so that no other core (one installed at the product's own
// "PATH", one in the bundle, one in the registry) can stand in for it, and nothing outside the
// private folder is touched.
#include <string>
#include <vector>

#include "module_info.h"
#include "parsed.h"
#include "prime_options.h"
#include "primed_module_writer.h"
#include "private_folder.h"

struct SnapshotFile {
    std::string madeAt;        // the picture, in the private folder
    std::string pathInBundle;  // where it belongs, as the module info names it
};

struct BundleDescription {
    HostTool::ModuleInfo info;
    std::vector<SnapshotFile> snapshots;
};

// options.bundle is set; resources are those of the product's module.
HostTool::Parsed<BundleDescription> DescribeBundle(const PrimeOptions& options,
                                                   const std::vector<ModuleResource>& resources, PrivateFolder& folder);
