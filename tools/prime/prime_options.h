#pragma once
// The command line of qvprime, parsed without Win32.
#include <optional>
#include <string>
#include <vector>

// Every text is UTF-8.
struct PrimeOptions {
    std::string module;                   // --module: the built QvHook.vst3
    std::string out;                      // --out: the product's module to write
    std::string shortName;                // --short-name
    std::optional<std::string> config;    // --config: the hook configuration text
    std::optional<std::string> corePath;  // --core-path: a path or a bare file name
};

struct ParsedArguments {
    std::optional<PrimeOptions> options;  // absent when the command line is wrong
    std::string error;                    // why, when options is absent
};

// arguments excludes the program name.
ParsedArguments ParsePrimeArguments(const std::vector<std::string>& arguments);

extern const char* const kPrimeUsage;
