#pragma once
// The texts of the module's own "QVHOOK" resources, from the resources' bytes. Free of Win32.
#include <optional>
#include <string>
#include <string_view>

#include "hook/hook_config.h"

// The "CONFIG" resource: empty bytes are an empty configuration; otherwise the last byte must be
// a NUL and the text before the first NUL must fit the core's text fields.
WithMessages<std::optional<std::string>> HookConfigFromResourceBytes(std::string_view bytes);

// The "SHORTNAME" resource: the text before the first NUL, absent when empty. A name that does
// not fit the core's text fields is refused with a message rather than cut, since a cut name
// would silently point at another product's registry key.
WithMessages<std::optional<std::string>> ShortNameFromResourceBytes(std::string_view bytes);

// The "URL" and "EMAIL" resources, the vendor's contacts for the factory: the text before the
// first NUL; empty when the resource is missing or empty.
std::string VendorContactFromResourceBytes(std::string_view bytes);
