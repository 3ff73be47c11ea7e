#pragma once
#include <optional>
#include <string>

// The product's short name from this module's own "QVHOOK" "SHORTNAME" resource, read once per
// process; absent when the resource is missing, empty or refused.
std::optional<std::string> ShortName();
