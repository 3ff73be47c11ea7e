/*
 * Pairs parameter values kept with a state with the parameters of the present build, then words
 * each change. MatchKeptValues goes from the surest match to the weakest: same index and name,
 * same name elsewhere, same index under a new name. The lists found and claimed carry results
 * between the passes, so each kept value and each parameter is matched at most once; what is left
 * over becomes Gone or added.
 */
#include "kept_parameter_match.h"

#include <algorithm>

namespace HostTool {

ParameterMatch MatchKeptValues(const std::vector<KeptValue>& kept, const std::vector<std::string>& names)
{
    ParameterMatch match;
    std::vector<bool> claimed(names.size(), false);
    std::vector<std::optional<MatchedValue>> found(kept.size());
    const auto at = [&](const KeptValue& value) -> std::optional<size_t> {
        // A negative or too large kept index points at no parameter here; such a value can still
        // match by name.
        if (value.index < 0 || static_cast<size_t>(value.index) >= names.size())
            return std::nullopt;
        return static_cast<size_t>(value.index);
    };
    const auto claim = [&](size_t which, KeptMatch how, size_t index) {
        claimed[index] = true;
        found[which] = MatchedValue{kept[which], how, index, names[index]};
    };
    // Same index and name first, so that two parameters of one name each keep their own value.
    for (size_t which = 0; which < kept.size(); ++which)
        if (const std::optional<size_t> index = at(kept[which]); index && names[*index] == kept[which].name)
            claim(which, KeptMatch::Same, *index);
    // Kept 0 Gain and 1 Tone against Volume, Mix, Tone: Tone moves to 2 here, Gain becomes Volume
    // in the next pass, and Mix is left as added.
    for (size_t which = 0; which < kept.size(); ++which) {
        if (found[which])
            continue;
        for (size_t index = 0; index < names.size(); ++index)
            if (!claimed[index] && names[index] == kept[which].name) {
                claim(which, KeptMatch::Moved, index);
                break;
            }
    }
    const auto keptName = [&](const std::string& name) {
        return std::any_of(kept.begin(), kept.end(), [&](const KeptValue& value) { return value.name == name; });
    };
    // A parameter whose name some kept value bears is not taken as renamed: kept Gain, Tone
    // against Gain, Gain leaves Tone gone and the second Gain added.
    for (size_t which = 0; which < kept.size(); ++which) {
        if (found[which])
            continue;
        if (const std::optional<size_t> index = at(kept[which]); index && !claimed[*index] && !keptName(names[*index]))
            claim(which, KeptMatch::Renamed, *index);
    }
    // Results follow the order of kept, whichever pass found them.
    for (size_t which = 0; which < kept.size(); ++which)
        match.values.push_back(found[which] ? *found[which] : MatchedValue{kept[which], KeptMatch::Gone, std::nullopt, ""});
    for (size_t index = 0; index < names.size(); ++index)
        if (!claimed[index])
            match.added.push_back(index);
    return match;
}

std::string ChangeText(const MatchedValue& value)
{
    const std::string was = std::to_string(value.kept.index);
    switch (value.how) {
    // Empty text stands for no change.
    case KeptMatch::Same: return "";
    case KeptMatch::Moved:
        return "\"" + value.kept.name + "\" was parameter " + was + " when the state was kept and is parameter " +
               std::to_string(*value.index) + " in this build";
    case KeptMatch::Renamed:
        return "parameter " + was + " was \"" + value.kept.name + "\" when the state was kept and is \"" + value.name +
               "\" in this build";
    case KeptMatch::Gone: break;
    }
    return "\"" + value.kept.name + "\" (parameter " + was + " when the state was kept) is no parameter of this build";
}

}  // namespace HostTool
