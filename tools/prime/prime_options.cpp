#include "prime_options.h"

#include <map>
#include <string_view>

#include "device_names.h"

const char* const kPrimeUsage =
    "usage: qvprime --help\n"
    "   or: qvprime --module <QvHook.vst3> --out <Product.vst3> --short-name <name> "
    "[--config <hook configuration text>] [--core-path <path or bare file name>] "
    "[--url <vendor web site>] [--email <support e-mail address>]\n"
    "   or: qvprime --module <QvHook.vst3> --bundle <Product.vst3 folder> --core <core file> --short-name <name> "
    "[--config ...] [--core-path ...] [--url ...] [--email ...] [--snapshot] [--replaces <class id>,<class id>...] "
    "[--force]\n"
    "   --bundle checks the core as qvhost check-core does and refuses one that fails, unless --force";

namespace {

const char* const kValueOptions[] = {"--module", "--out",       "--bundle", "--core", "--short-name",
                                     "--config", "--core-path", "--url",    "--email", "--replaces"};

bool TakesValue(std::string_view name)
{
    for (const char* option : kValueOptions)
        if (name == option)
            return true;
    return false;
}

ParsedArguments Failure(std::string error) { return {std::nullopt, std::move(error)}; }

// Keeps empty parts: "A,B" gives "A" and "B", "A," gives "A" and an empty text, and an empty text
// gives one empty part. CheckPrimeOptions later refuses an empty part as a class identifier.
std::vector<std::string> SplitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Moves the value out and erases the entry, so a second call for the same name returns nothing.
std::optional<std::string> Take(std::map<std::string, std::string>& values, const char* name)
{
    const auto found = values.find(name);
    if (found == values.end())
        return std::nullopt;
    std::string value = std::move(found->second);
    values.erase(found);
    return value;
}

bool AsksForHelp(const std::vector<std::string>& arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h")
            return true;
        // A value that reads "-h" is a value, not a question.
        if (TakesValue(arguments[i]))
            ++i;
    }
    return false;
}

}  // namespace

ParsedArguments ParsePrimeArguments(const std::vector<std::string>& arguments)
{
    if (AsksForHelp(arguments))
        return {std::nullopt, {}, true};
    std::map<std::string, std::string> values;
    bool snapshot = false;
    bool force = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--snapshot" || name == "--force") {
            bool& flag = name == "--snapshot" ? snapshot : force;
            if (flag)
                return Failure("option " + name + " given twice");
            flag = true;
            continue;
        }
        if (!TakesValue(name))
            return Failure("unknown option " + name);
        if (values.count(name))
            return Failure("option " + name + " given twice");
        if (i + 1 >= arguments.size())
            return Failure("option " + name + " needs a value");
        values[name] = arguments[++i];
    }
    PrimeOptions options;
    const std::optional<std::string> module = Take(values, "--module");
    const std::optional<std::string> out = Take(values, "--out");
    const std::optional<std::string> bundle = Take(values, "--bundle");
    const std::optional<std::string> core = Take(values, "--core");
    const std::optional<std::string> replaces = Take(values, "--replaces");
    const std::optional<std::string> shortName = Take(values, "--short-name");
    options.config = Take(values, "--config");
    options.corePath = Take(values, "--core-path");
    options.url = Take(values, "--url").value_or(std::string());
    options.email = Take(values, "--email").value_or(std::string());
    if (!module)
        return Failure("missing option --module");
    if (out && bundle)
        return Failure("options --out and --bundle exclude each other");
    if (!out && !bundle)
        return Failure("missing option --out (or --bundle)");
    if (bundle && !core)
        return Failure("missing option --core: --bundle loads the module with its core");
    if (!bundle && (core || replaces || snapshot))
        return Failure("options --core, --snapshot and --replaces belong to --bundle");
    if (!bundle && force)
        return Failure("option --force belongs to --bundle: only there is the core checked");
    if (!shortName)
        return Failure("missing option --short-name");
    if (const std::optional<std::string> device = HostTool::DeviceNameProblem(out ? *out : *bundle))
        return Failure((out ? "--out " : "--bundle ") + *device);
    options.module = *module;
    options.out = out.value_or(std::string());
    options.shortName = *shortName;
    if (bundle)
        options.bundle =
            BundleOptions{*bundle, *core, snapshot, force,
                          replaces ? SplitAtCommas(*replaces) : std::vector<std::string>{}};
    return {std::move(options), {}};
}
