#include "prime_options.h"

#include <string_view>

const char* const kPrimeUsage =
    "usage: qvprime --module <QvHook.vst3> --out <Product.vst3> --short-name <name> "
    "[--config <hook configuration text>] [--core-path <path or bare file name>]";

namespace {

std::optional<std::string>* OptionField(PrimeOptions& options, std::string_view name,
                                        std::optional<std::string>& module, std::optional<std::string>& out,
                                        std::optional<std::string>& shortName)
{
    if (name == "--module")
        return &module;
    if (name == "--out")
        return &out;
    if (name == "--short-name")
        return &shortName;
    if (name == "--config")
        return &options.config;
    if (name == "--core-path")
        return &options.corePath;
    return nullptr;
}

ParsedArguments Failure(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ParsedArguments ParsePrimeArguments(const std::vector<std::string>& arguments)
{
    PrimeOptions options;
    std::optional<std::string> module, out, shortName;
    for (size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        std::optional<std::string>* field = OptionField(options, name, module, out, shortName);
        if (!field)
            return Failure("unknown option " + name);
        if (field->has_value())
            return Failure("option " + name + " given twice");
        if (i + 1 >= arguments.size())
            return Failure("option " + name + " needs a value");
        *field = arguments[i + 1];
    }
    if (!module)
        return Failure("missing option --module");
    if (!out)
        return Failure("missing option --out");
    if (!shortName)
        return Failure("missing option --short-name");
    options.module = *module;
    options.out = *out;
    options.shortName = *shortName;
    return {std::move(options), {}};
}
