#pragma once
// Notes written as text, one per line: "start_seconds duration_seconds key velocity".
// The key is a MIDI number (0..127) or a name such as C4, A#3 or Eb-1 (C4 is 60). The velocity
// is a MIDI number (1..127) or, written with a decimal point, a fraction in (0, 1].
// '#' at the start of a line or after a blank starts a comment; blank lines are ignored.
#include <optional>
#include <string_view>
#include <vector>

#include "parsed.h"

namespace HostTool {

struct Note {
    double start = 0;
    double duration = 0;
    int key = 0;
    double velocity = 0;  // 0..1
};

Parsed<std::vector<Note>> ParseNotes(std::string_view text);
// A key by number or name; nothing outside 0..127.
std::optional<int> ParseKey(std::string_view text);

}  // namespace HostTool
