/*
 * Tests run in a fixed order and the first match wins, so a name holding both "studio" and "one",
 * in any position, gives 2 whatever hostKind says.
 */
#include "vst3/view/editor_host_code.h"

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

int32_t EditorHostCode(std::string_view executableName, HostKind hostKind)
{
    if (Contains(executableName, "studio") && Contains(executableName, "one")) {
        return 2;
    }
    if (hostKind == HostKind::WaveLab7) {
        return 2;
    }
    if (hostKind == HostKind::Audition) {
        return 6;
    }
    if (Contains(executableName, "ableton")) {
        return 1;
    }
    return 0;
}
