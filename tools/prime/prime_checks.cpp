#include "prime_checks.h"

#include <algorithm>
#include <cctype>

#include "entry/vendor_contacts.h"
#include "hook/hook_config.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "qvcore/text_field.h"

using namespace qvcore;

namespace {

// The hook's own plug-in format (VST 3) and the channel format of an instance not yet decided.
constexpr int32_t kVst3PluginFormat = 11;
constexpr int32_t kUndecidedChannelFormat = 43;

// The module substitutes stereo and goes on when no channel configuration is fixed.
const char* const kMissingFixedChannelConfig = "Hook config string should contain fixed channel config";

// Both passes report a malformed token; the user needs to read it once.
void AddOnce(std::vector<std::string>& messages, std::string message)
{
    if (std::find(messages.begin(), messages.end(), message) == messages.end())
        messages.push_back(std::move(message));
}

void CheckConfig(const std::string& config, PrimeCheck& check)
{
    // The module refuses a whole resource text of this length before parsing it.
    if (config.size() >= kCoreConfigFieldSize)
        check.errors.push_back("Invalid hook config resource: the configuration must be shorter than 1024 bytes");
    for (std::string& message : ExtractCoreConfig(config).messages)
        AddOnce(check.errors, std::move(message));
    for (std::string& message : ParseHookInstanceConfig(config, kUndecidedChannelFormat, kVst3PluginFormat).messages) {
        if (message == kMissingFixedChannelConfig)
            check.warnings.push_back(std::move(message));
        else
            AddOnce(check.errors, std::move(message));
    }
}

// Class identifiers as module info lists them: 32 hexadecimal digits.
bool IsClassId(const std::string& text)
{
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The last part of a Windows or Unix path, in lower case: Windows file names ignore case.
std::string FileNameOf(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return name;
}

}  // namespace

PrimeCheck CheckPrimeOptions(const PrimeOptions& options)
{
    PrimeCheck check;
    CheckConfig(options.config.value_or(std::string()), check);
    if (options.shortName.empty())
        check.errors.push_back("The short name must not be empty");
    else if (options.shortName.size() >= kShortNameFieldSize)
        check.errors.push_back("The short name must be shorter than 1024 bytes");
    if (options.corePath) {
        // An empty path would mark the module as unprimed.
        if (options.corePath->empty())
            check.errors.push_back("The core path must not be empty");
        else if (options.corePath->size() >= kCorePathFieldSize)
            check.errors.push_back("Core path length limit exceeded: the core path must be shorter than 2048 bytes");
    }
    // The installer puts the core where the path says: under another product's file name it
    // would take that product's place.
    if (options.bundle && options.corePath && !options.corePath->empty() &&
        FileNameOf(*options.corePath) != FileNameOf(options.bundle->core))
        check.warnings.push_back("The core path names the file " + FileNameOf(*options.corePath) + ", the core is " +
                                 FileNameOf(options.bundle->core) + ": the installer installs it under the other name");
    // The factory's fields hold no more; the module would cut the text.
    if (options.url.size() >= Steinberg::PFactoryInfo::kURLSize)
        check.errors.push_back("The vendor URL must be shorter than 256 bytes");
    if (FactoryEmail(options.email).size() >= Steinberg::PFactoryInfo::kEmailSize)
        check.errors.push_back("The support e-mail address, with \"mailto:\" before it, must be shorter than 128 bytes");
    if (options.bundle)
        for (const std::string& cid : options.bundle->replaces)
            if (!IsClassId(cid))
                check.errors.push_back("A replaced class identifier must be 32 hexadecimal digits: \"" + cid + "\"");
    return check;
}
