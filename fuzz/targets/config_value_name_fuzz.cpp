// The configuration store's value-name rule on arbitrary names and key paths: "/" or a backslash
// separates subkeys from the value name, "\/" is a literal "/".
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "fuzz_check.h"
#include "util/config_value_name.h"

namespace {

std::string WithBackslashes(std::string text)
{
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// The rule written out as one left-to-right scan: every byte of the name is kept as it is except
// the separators and the escape.
Util::ConfigValueAddress ResolveReference(const std::string& storeKeyPath, const std::string& name)
{
    std::string relativePath;
    std::string component;
    bool separated = false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "\\/") == 0) {
            component += '/';
            ++i;
        } else if (name[i] == '\\' || name[i] == '/') {
            relativePath += (separated ? "\\" : "") + component;
            component.clear();
            separated = true;
        } else {
            component += name[i];
        }
    }
    std::string keyPath = WithBackslashes(storeKeyPath);
    if (!relativePath.empty())
        keyPath += (keyPath.empty() ? "" : "\\") + relativePath;
    return {keyPath, component};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string storeKeyPath = input.ConsumeRandomLengthString(64);
    const std::string name = input.ConsumeRemainingBytesAsString();
    const Util::ConfigValueAddress address = Util::ResolveConfigValueName(storeKeyPath, name);
    const Util::ConfigValueAddress expected = ResolveReference(storeKeyPath, name);
    FUZZ_CHECK(address.valueName == expected.valueName);
    FUZZ_CHECK(address.keyPath == expected.keyPath);
    FUZZ_CHECK(Util::JoinConfigKeyPath(storeKeyPath, "") == WithBackslashes(storeKeyPath));
    return 0;
}
