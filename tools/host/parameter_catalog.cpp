/*
 * Takes a copy of the controller's parameter list once, at construction, and answers lookups from
 * it. Turning a user's text into a normalized value, or back, asks the controller each time. A
 * caller first gets an entry from find() and then passes it to normalizedValue() or valueText().
 * Both use the controller unchecked, which holds because find() succeeds only when there is one.
 */
#include "parameter_catalog.h"

#include <algorithm>
#include <cctype>

#include "number_text.h"
#include "util/utf.h"
#include "vst_text.h"

namespace HostTool {

using namespace Steinberg;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter as std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The number at the start of a text such as "-6 dB" or "440Hz".
std::optional<double> LeadingNumber(const std::string& text)
{
    // The blank is not in the set, so "-6 dB" is cut to "-6" and "440Hz" to "440". When the whole
    // text fits the set, end is npos and substr keeps all of it.
    const size_t end = text.find_first_not_of("0123456789+-.eE");
    return ParseNumber(Trim(std::string_view(text).substr(0, end)));
}

}  // namespace

// Only the bare pointer is kept, with no reference added, so the controller must outlive the
// catalog.
ParameterCatalog::ParameterCatalog(Vst::IEditController* controller) : controller_(controller)
{
    if (!controller_)
        return;
    const int32 count = controller_->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        Vst::ParameterInfo info{};
        // A parameter that gives no info is skipped, so a position in entries_ can differ from the
        // controller's index. Use the id to address a parameter.
        if (controller_->getParameterInfo(i, info) != kResultOk)
            continue;
        entries_.push_back({info.id, Utf8Of(info.title), Utf8Of(info.shortTitle), Utf8Of(info.units), info.stepCount,
                            info.defaultNormalizedValue, info.flags});
    }
}

Parsed<ParameterEntry> ParameterCatalog::find(const std::string& titleOrId) const
{
    using Result = Parsed<ParameterEntry>;
    if (!controller_)
        return Result::Failure("the plug-in has no edit controller, so no parameter '" + titleOrId + "'");
    // Each rule goes through the whole list before the next is tried, so an exact title late in
    // the list beats an earlier one that differs only in case, and a parameter titled "7" beats
    // the one with id 7.
    for (const ParameterEntry& entry : entries_)
        if (entry.title == titleOrId)
            return Result::Success(entry);
    for (const ParameterEntry& entry : entries_)
        if (SameIgnoringCase(entry.title, titleOrId) || SameIgnoringCase(entry.shortTitle, titleOrId))
            return Result::Success(entry);
    if (const std::optional<long long> id = ParseInteger(titleOrId, 0, 0xFFFFFFFFll))
        for (const ParameterEntry& entry : entries_)
            if (entry.id == static_cast<Vst::ParamID>(*id))
                return Result::Success(entry);
    return Result::Failure("no parameter is titled or numbered '" + titleOrId + "' (see the scan command)");
}

Parsed<double> ParameterCatalog::normalizedValue(const ParameterEntry& parameter, const std::string& text) const
{
    using Result = Parsed<double>;
    constexpr std::string_view kPlain = "plain:";
    if (text.rfind(kPlain, 0) == 0) {
        const std::optional<double> plain = ParseNumber(Trim(std::string_view(text).substr(kPlain.size())));
        // A number that cannot be read becomes -1, which the range check below refuses together
        // with conversions that fall outside 0..1.
        const double normalized = plain ? controller_->plainParamToNormalized(parameter.id, *plain) : -1;
        if (normalized < 0 || normalized > 1)
            return Result::Failure("'" + text + "' is not a plain value within the range of '" + parameter.title + "'");
        return Result::Success(normalized);
    }
    // This comes before the plug-in's own reading, so "1" means the top of the range even for a
    // parameter in dB. "plain:1" asks for the plain value 1.
    if (const std::optional<double> number = ParseNumber(text); number && *number >= 0 && *number <= 1)
        return Result::Success(*number);
    // The text is a local copy because the call takes a non-const pointer. The cast relies on
    // wchar_t being 16 bits wide, as it is on Windows.
    std::wstring wide = Util::ToUtf16(text);
    Vst::ParamValue read = 0;
    if (controller_->getParamValueByString(parameter.id, reinterpret_cast<Vst::TChar*>(wide.data()), read) ==
            kResultOk &&
        read >= 0 && read <= 1)
        return Result::Success(read);
    // Plug-ins that do not read texts back still name their steps: a list entry is found by name.
    constexpr int32 kMostStepsSearched = 1024;
    // A step count of 3 means four values, 0, 1/3, 2/3 and 1, hence the <= in the loop. The test
    // for more than 0 also keeps the division valid, and the upper limit bounds the calls into the
    // plug-in.
    if (parameter.stepCount > 0 && parameter.stepCount <= kMostStepsSearched)
        for (int32 step = 0; step <= parameter.stepCount; ++step) {
            const double normalized = static_cast<double>(step) / parameter.stepCount;
            if (SameIgnoringCase(valueText(parameter, normalized), text))
                return Result::Success(normalized);
        }
    // The result is clamped here, so a number beyond the range lands on its nearest end, whereas
    // the "plain:" form refuses it.
    if (const std::optional<double> plain = LeadingNumber(text))
        return Result::Success(std::clamp(controller_->plainParamToNormalized(parameter.id, *plain), 0.0, 1.0));
    return Result::Failure("'" + text + "' is not a value of '" + parameter.title +
                           "' (give 0..1 normalized, or a value the plug-in reads such as its own display text)");
}

std::string ParameterCatalog::valueText(const ParameterEntry& parameter, double normalized) const
{
    Vst::String128 text{};
    if (controller_->getParamStringByValue(parameter.id, normalized, text) != kResultOk)
        return "";
    return Utf8Of(text);
}

std::string ParameterFlagNames(int32 flags)
{
    static const std::pair<int32, const char*> kNames[] = {
        {Vst::ParameterInfo::kCanAutomate, "automate"},   {Vst::ParameterInfo::kIsReadOnly, "read-only"},
        {Vst::ParameterInfo::kIsWrapAround, "wrap"},      {Vst::ParameterInfo::kIsList, "list"},
        {Vst::ParameterInfo::kIsHidden, "hidden"},        {Vst::ParameterInfo::kIsProgramChange, "program-change"},
        {Vst::ParameterInfo::kIsBypass, "bypass"}};
    std::string names;
    // Names follow the order of the table, as in "automate|bypass". Bits without an entry are
    // dropped, so a word with only such bits reads "none".
    for (const auto& [flag, name] : kNames) {
        if (flags & flag)
            names += (names.empty() ? "" : "|") + std::string(name);
    }
    return names.empty() ? "none" : names;
}

}  // namespace HostTool
