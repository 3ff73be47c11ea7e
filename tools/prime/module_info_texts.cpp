#include "module_info_texts.h"

#include <cstdio>
#include <vector>

#include "vst3/component/utf8_validation.h"

using namespace HostTool;

namespace {

struct Text {
    std::string where;
    const std::string* text;
    const char* source;  // what the vendor sets to change it
};

// Printable ASCII as it is, every other byte as \xNN, so that the message itself is readable.
std::string Escaped(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", byte);
        shown += escape;
    }
    return shown;
}

std::vector<Text> Texts(const ModuleInfo& info)
{
    std::vector<Text> texts{{"\"Name\"", &info.name, "the bundle's name"},
                            {"\"Version\"", &info.version, "the core's version text"},
                            {"\"Factory Info\" \"Vendor\"", &info.factory.vendor, "the core's vendor name"},
                            {"\"Factory Info\" \"URL\"", &info.factory.url, "the vendor URL"},
                            {"\"Factory Info\" \"E-Mail\"", &info.factory.email, "the support e-mail address"}};
    for (size_t i = 0; i < info.classes.size(); ++i) {
        const ModuleInfoClass& item = info.classes[i];
        const std::string where = "class " + std::to_string(i) + " ";
        texts.push_back({where + "\"Name\"", &item.name, "the core's plug-in name"});
        texts.push_back({where + "\"Vendor\"", &item.vendor, "the core's vendor name"});
        texts.push_back({where + "\"Version\"", &item.version, "the core's version text"});
    }
    return texts;
}

}  // namespace

std::optional<std::string> TextNotUtf8(const ModuleInfo& info)
{
    for (const Text& text : Texts(info))
        if (!IsValidUtf8(*text.text))
            return std::string(text.source) + " is not UTF-8: \"" + Escaped(*text.text) + "\" (module info " +
                   text.where + "); hosts read these texts as UTF-8";
    return std::nullopt;
}
