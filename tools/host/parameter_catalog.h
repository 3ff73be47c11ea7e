#pragma once
// The edit controller's parameters, found by title or id, with values read the way a user writes
// them: a normalized number, or a text the plug-in reads (a number with its unit, a list entry).
#include <string>
#include <vector>

#include "parsed.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace HostTool {

struct ParameterEntry {
    Steinberg::Vst::ParamID id = 0;
    std::string title;
    std::string shortTitle;
    std::string units;
    Steinberg::int32 stepCount = 0;
    double defaultValue = 0;
    Steinberg::int32 flags = 0;
};

class ParameterCatalog {
public:
    // controller may be null: a plug-in without parameters to find.
    explicit ParameterCatalog(Steinberg::Vst::IEditController* controller);

    const std::vector<ParameterEntry>& entries() const { return entries_; }
    // By exact title, then by title or short title ignoring case, then by id.
    Parsed<ParameterEntry> find(const std::string& titleOrId) const;
    // A bare number in 0..1 is normalized; anything else goes to the plug-in's text reading, then
    // to the names of a stepped parameter's steps; a number still unread is taken as a plain value.
    Parsed<double> normalizedValue(const ParameterEntry& parameter, const std::string& text) const;
    // The plug-in's text for a normalized value ("" when it gives none).
    std::string valueText(const ParameterEntry& parameter, double normalized) const;

private:
    Steinberg::Vst::IEditController* controller_;
    std::vector<ParameterEntry> entries_;
};

// Names of the flags set in a parameter's flags word, separated by '|'.
std::string ParameterFlagNames(Steinberg::int32 flags);

}  // namespace HostTool
