#pragma once
// The files of the states check-core keeps across a core's builds, in a folder per state layout:
// <folder>/layout-<id>-v<version>/<name>.state (the module's header and the payload, as a host
// stores it) and <name>.json (the layout and, per parameter, its index, its name and the plain
// value the state should restore). The folder is the vendor's: what is read from it is checked,
// never trusted.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/state_records.h"

namespace HostTool {

struct KeptValue {
    int32_t index;
    std::string name;  // as EscapedName gives it
    float value;
};

struct KeptState {
    std::string name;
    qvcore::StateBlobHeader header{};
    std::vector<uint8_t> payload;
    std::vector<KeptValue> values;

    // The header and the payload, as a host hands them back.
    std::vector<uint8_t> blob() const;
};

// A parameter's name as it is kept and reported: UTF-8 as it is, a backslash doubled; a name
// that is not UTF-8 has every byte from 0x80 written \xNN as well.
std::string EscapedName(std::string_view raw);

std::string LayoutFolderName(uint32_t layoutId, uint32_t layoutVersion);
std::filesystem::path FsPath(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

// The .json file of every state kept in the folder, in order; none when there is no folder.
std::vector<std::filesystem::path> KeptStateFiles(const std::string& folder);
// "layout-<id>-v<version>/<name>", for the report.
std::string KeptStateName(const std::filesystem::path& json);
// Whether the layout folder holds a kept state.
bool HoldsKeptStates(const std::filesystem::path& layoutFolder);

// The state; none, with the reason, when its files cannot be read or disagree.
std::optional<KeptState> ReadKeptState(const std::filesystem::path& json, std::string& error);
// Returns an error text, or "" when both files were written.
std::string WriteKeptState(const KeptState& kept, const std::filesystem::path& folder);

}  // namespace HostTool
