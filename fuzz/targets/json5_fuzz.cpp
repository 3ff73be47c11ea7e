// The module-info reader on arbitrary bytes: it answers a value or a reason, never both; what it
// reads written out as plain JSON reads back the same; and plain JSON that a strict reader takes
// it reads alike. Its strings keep the bytes they were given, UTF-8 or not; only those that are
// UTF-8 can be written out again.
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz_check.h"
#include "json5_reader.h"

namespace {

using Json = nlohmann::ordered_json;

// Plain JSON has no way to write NaN or the infinities (they come out as null).
bool HasNonFiniteNumber(const Json& value)
{
    if (value.is_number_float())
        return !std::isfinite(value.get<double>());
    if (value.is_structured())
        for (const Json& item : value)
            if (HasNonFiniteNumber(item))
                return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HostTool::Parsed<Json> read = HostTool::ReadJson5(text);
    FUZZ_CHECK(read.ok() == read.error.empty());

    if (read.ok() && !HasNonFiniteNumber(*read.value)) {
        std::string plain;
        try {
            plain = read.value->dump();
        } catch (const Json::type_error&) {
            return 0;  // a string that is not UTF-8
        }
        const HostTool::Parsed<Json> again = HostTool::ReadJson5(plain);
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(*again.value == *read.value);
    }

    const Json strict = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!strict.is_discarded() && read.ok() && !HasNonFiniteNumber(strict))
        FUZZ_CHECK(strict == *read.value);
    return 0;
}
