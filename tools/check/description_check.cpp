/*
 * Checks a core's description and returns each problem as a sentence, so one run can show several
 * at once. DescriptionProblems passes one list through the checks of texts, kind, layouts and
 * editor size, and each appends what it finds without stopping the next. OfferedLayouts is shared:
 * the layout check judges the default format against the same filtered list that callers get.
 * ControllerProblems stands apart, as it also needs the parameter count.
 */
#include "description_check.h"

#include <cstring>

#include "qvcore/process_records.h"

using namespace qvcore;

namespace HostTool {
namespace {

namespace Field = DescriptionField;

// VST 3 class names hold 64 bytes with the terminator; a longer name is cut by the factory.
constexpr size_t kLongestPluginName = 63;
constexpr int32_t kLargestEditorSide = 16384;

struct NamedText {
    const char* name;
    DescriptionText field;
    bool required;
};

// The names are the words the problem lines begin with; only a required text is reported when
// empty.
constexpr NamedText kTexts[] = {
    {"vendor name", Field::VendorName, true},
    {"product name", Field::ProductName, true},
    {"legacy state text", Field::LegacyStateText, false},
    {"plug-in name", Field::PluginName, true},
    {"version text", Field::VersionText, false},
    {"mutex name part", Field::MutexNamePart, false},
    {"identifier name", Field::IdentifierName, true},
};

bool Terminated(const CoreDescription& description, DescriptionText field)
{
    // Searches the field's own bytes only, so a missing terminator is noticed without reading
    // beyond the field.
    return std::memchr(description.bytes + field.offset, 0, field.extent) != nullptr;
}

void CheckTexts(const CoreDescription& description, std::vector<std::string>& problems)
{
    // Termination is tested before the text is read, and an unterminated field gets that one
    // problem, not a second about being empty.
    for (const NamedText& text : kTexts) {
        if (!Terminated(description, text.field))
            problems.push_back(std::string(text.name) + " is not terminated within its " +
                               std::to_string(text.field.extent) + " bytes");
        else if (text.required && description.text(text.field).empty())
            problems.push_back(std::string(text.name) + " is empty");
    }
    // Tested again because the loop above goes on after an unterminated name. A name of 63 bytes
    // passes, one of 64 is reported.
    if (Terminated(description, Field::PluginName) && description.pluginName().size() > kLongestPluginName)
        problems.push_back("plug-in name is " + std::to_string(description.pluginName().size()) +
                           " bytes long, hosts show at most " + std::to_string(kLongestPluginName));
}

void CheckKind(const CoreDescription& description, std::vector<std::string>& problems)
{
    // The tests are independent: an effect with more auxiliary outputs than kMaxProcessBuses gets
    // two problems, one for having them and one for their number.
    if (description.isInstrument() && description.effectTakesMidi())
        problems.push_back("flags both an instrument and an effect that takes MIDI");
    if (!description.isInstrument() && description.auxOutputCount() > 0)
        problems.push_back("offers " + std::to_string(description.auxOutputCount()) +
                           " auxiliary outputs, which only an instrument has");
    if (description.auxInputCount() > kMaxProcessBuses)
        problems.push_back("offers " + std::to_string(description.auxInputCount()) + " auxiliary inputs, at most " +
                           std::to_string(kMaxProcessBuses));
    if (description.auxOutputCount() > kMaxProcessBuses)
        problems.push_back("offers " + std::to_string(description.auxOutputCount()) +
                           " auxiliary outputs, at most " + std::to_string(kMaxProcessBuses));
}

void CheckLayouts(const CoreDescription& description, std::vector<std::string>& problems)
{
    const std::vector<OfferedLayout> layouts = OfferedLayouts(description);
    if (layouts.empty()) {
        problems.push_back(description.isInstrument() ? "offers no stereo or mono output for the instrument"
                                                      : "offers no channel layout");
        // With nothing offered, the default code could not match either; returning here keeps that
        // from being reported as a second problem.
        return;
    }
    const int32_t code = description.defaultChannelFormat();
    // For an instrument the list is already cut to its stereo and mono layouts, so a default that
    // names another layout is reported even if its flag is set.
    bool offered = false;
    for (const OfferedLayout& layout : layouts)
        offered = offered || layout.channelFormat == code;
    if (!offered)
        problems.push_back("default channel format " + std::to_string(code) + " is not the code of an offered layout");
}

void CheckEditorSize(const CoreDescription& description, std::vector<std::string>& problems)
{
    if (!description.hasEditor())
        return;
    const int32_t width = description.defaultEditorWidth();
    const int32_t height = description.defaultEditorHeight();
    // Zero comes first, so 800 x 0 gets the advice about the fields to set, while -1 x 600 falls
    // through to the range message. A side of exactly 16384 passes.
    if (width == 0 || height == 0)
        problems.push_back("an editor of " + std::to_string(width) + " x " + std::to_string(height) +
                           ": set DefaultEditorWidth and DefaultEditorHeight, or NoEditor to 1 for a core without one");
    else if (width < 0 || height < 0 || width > kLargestEditorSide || height > kLargestEditorSide)
        problems.push_back("default editor size " + std::to_string(width) + " x " + std::to_string(height) +
                           " is outside 0 .. " + std::to_string(kLargestEditorSide));
}

}  // namespace

std::vector<OfferedLayout> OfferedLayouts(const CoreDescription& description)
{
    // Keeps the order of kOfferedLayouts; an instrument's layout must pass both its flag and
    // IsInstrumentLayout.
    std::vector<OfferedLayout> layouts;
    for (const OfferedLayout& layout : kOfferedLayouts)
        if (description.layoutOffered(layout.flag) && (!description.isInstrument() || IsInstrumentLayout(layout)))
            layouts.push_back(layout);
    return layouts;
}

std::vector<std::string> DescriptionProblems(const CoreDescription& description)
{
    std::vector<std::string> problems;
    CheckTexts(description, problems);
    CheckKind(description, problems);
    CheckLayouts(description, problems);
    CheckEditorSize(description, problems);
    return problems;
}

std::vector<std::string> ControllerProblems(const CoreDescription& description, int32_t parameterCount)
{
    std::vector<std::string> problems;
    if (description.hasSeparateController())
        return problems;
    // Both problems can be reported together; no parameters and no editor leave the list empty.
    if (parameterCount > 0)
        problems.push_back(std::to_string(parameterCount) +
                           " parameters but no edit controller, so hosts show none: set SeparateController to 1");
    if (description.hasEditor())
        problems.push_back("an editor but no edit controller, so hosts cannot open it: set SeparateController to 1, "
                           "or NoEditor to 1 for a core without an editor");
    return problems;
}

}  // namespace HostTool
