/*
 * Turns a core's description and parameter count into printable lines, one per topic from the name
 * down to the codes. Small helpers each build one piece of text, and DescriptionSummary joins them
 * in a fixed order. The layout list comes from OfferedLayouts, so it matches what the description
 * checks judge. Values are shown as they are; nothing is reported as wrong here.
 */
#include "description_summary.h"

#include <cstdio>

#include "description_check.h"
#include "qvcore/product_version.h"

using namespace qvcore;

namespace HostTool {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Hex(uint32_t value)
{
    // The prefix, up to eight digits and the terminator take 11 bytes, so 16 are enough; 255 gives
    // 0xFF.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

std::string Kind(const CoreDescription& description)
{
    // Instrument wins: a core that flags both shows as one here, and CheckKind reports the clash.
    if (description.isInstrument())
        return "instrument";
    return description.effectTakesMidi() ? "effect that takes MIDI" : "effect";
}

std::string Layouts(const CoreDescription& description)
{
    std::string names;
    for (const OfferedLayout& layout : OfferedLayouts(description))
        names += (names.empty() ? "" : ", ") + std::string(layout.name);
    // The default code is printed even when no layout is offered or it belongs to none of them;
    // CheckLayouts reports those cases.
    return (names.empty() ? "none" : names) + " (default: code " + std::to_string(description.defaultChannelFormat()) +
           ")";
}

std::string Editor(const CoreDescription& description)
{
    if (!description.hasEditor())
        return "none (NoEditor): hosts show their own parameter panel";
    return "the core's own, " + std::to_string(description.defaultEditorWidth()) + " x " +
           std::to_string(description.defaultEditorHeight()) + (description.editorResizable() ? ", resizable" : "");
}

}  // namespace

std::vector<std::string> DescriptionSummary(const CoreDescription& description, int32_t parameterCount)
{
    // The number is shown whole and split in three, beside the version text, so a mismatch between
    // the two can be seen.
    const ProductVersionParts version = SplitProductVersion(description.productVersion());
    std::vector<std::string> lines{
        "plug-in " + Quoted(description.pluginName()) + " by " + Quoted(description.vendorName()) + ", product name " +
            Quoted(description.productName()) + ", version " + Quoted(description.versionText()) + " (number " +
            std::to_string(description.productVersion()) + ": " + std::to_string(version.major) + "." +
            std::to_string(version.minor) + "." + std::to_string(version.patch) + ")",
        "kind: " + Kind(description) + ", side-chain inputs " + std::to_string(description.auxInputCount()) +
            ", extra outputs " + std::to_string(description.auxOutputCount()),
        "layouts: " + Layouts(description),
        "parameters: " + std::to_string(parameterCount),
        std::string("edit controller: ") + (description.hasSeparateController() ? "yes" : "none"),
        "editor: " + Editor(description),
        "state layout: id " + Hex(description.stateLayoutId()) + ", version " +
            std::to_string(description.stateLayoutVersion()),
        "class code " + Hex(description.classCode()) + ", identifier name " + Quoted(description.identifierName()) +
            ", subcategory mask " + Hex(description.subcategoryMask()),
    };
    return lines;
}

}  // namespace HostTool
