#pragma once
// The command line of qvprime, parsed without Win32.
#include <optional>
#include <string>
#include <vector>

// The whole bundle a host expects, with the module info made by loading the primed module.
struct BundleOptions {
    std::string folder;                 // --bundle: <Name>.vst3, the bundle folder
    std::string core;                   // --core: the core file the module is loaded with
    bool snapshot = false;              // --snapshot: a picture of the editor in the bundle
    bool force = false;                 // --force: a core that fails check-core is primed all the same
    std::vector<std::string> replaces;  // --replaces: class identifiers the component replaces
};

// Every text is UTF-8.
struct PrimeOptions {
    std::string module;                   // --module: the built QvHook.vst3
    std::string out;                      // --out: the product's module to write; empty with --bundle
    std::string shortName;                // --short-name
    std::optional<std::string> config;    // --config: the hook configuration text
    std::optional<std::string> corePath;  // --core-path: a path or a bare file name
    std::string url;                      // --url: the vendor's web site; empty when not given
    std::string email;                    // --email: the support address; empty when not given
    std::optional<BundleOptions> bundle;
};

struct ParsedArguments {
    std::optional<PrimeOptions> options;  // absent when the command line is wrong or asks for help
    std::string error;                    // why, when options is absent and help is not asked for
    bool help = false;                    // --help or -h anywhere: only the usage is wanted
};

// arguments excludes the program name.
ParsedArguments ParsePrimeArguments(const std::vector<std::string>& arguments);

extern const char* const kPrimeUsage;
