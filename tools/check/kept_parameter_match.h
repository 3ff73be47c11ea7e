#pragma once
// Which parameter of this build each value of a kept state belongs to. Hosts address a parameter
// by its index and show it by its name, so both count: a value is matched at its index when the
// name there is the same; else by its name elsewhere (the parameter moved); else at its index when
// the name there is new (the parameter was renamed); else it belongs to none.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kept_states.h"

namespace HostTool {

enum class KeptMatch { Same, Moved, Renamed, Gone };

struct MatchedValue {
    KeptValue kept;
    KeptMatch how;
    std::optional<size_t> index;  // this build's parameter; none when Gone
    std::string name;             // this build's name of it, escaped
};

struct ParameterMatch {
    std::vector<MatchedValue> values;
    std::vector<size_t> added;  // this build's parameters no kept value belongs to
};

// names: this build's parameter names, escaped, by index.
ParameterMatch MatchKeptValues(const std::vector<KeptValue>& kept, const std::vector<std::string>& names);

// What changed for the value, in a few words; empty when it is the same parameter.
std::string ChangeText(const MatchedValue& value);

}  // namespace HostTool
