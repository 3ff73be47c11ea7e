#pragma once
#include <string_view>

namespace Util {

// Modal error box (error icon, OK) with no owner; the calling thread's enabled top-level
// windows are disabled while it is shown and enabled again afterwards. Caption first.
void ShowErrorBox(std::string_view caption, std::string_view text);

}  // namespace Util
