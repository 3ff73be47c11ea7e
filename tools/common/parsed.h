#pragma once
// The result of reading outside bytes or arguments: a value, or the reason there is none.
#include <optional>
#include <string>
#include <utility>

namespace HostTool {

template <typename T>
struct Parsed {
    std::optional<T> value;
    std::string error;  // set exactly when value is missing

    static Parsed Failure(std::string why) { return Parsed{std::nullopt, std::move(why)}; }
    static Parsed Success(T result) { return Parsed{std::move(result), {}}; }
    bool ok() const { return value.has_value(); }
};

}  // namespace HostTool
