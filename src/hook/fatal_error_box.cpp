/*
 * Shows messages one after another; an empty list shows nothing.
 */
#include "hook/fatal_error_box.h"

#include "util/error_box.h"

void ShowFatalErrors(const std::vector<std::string>& messages)
{
    for (const std::string& message : messages)
        Util::ShowErrorBox("Fatal Error", message);
}
