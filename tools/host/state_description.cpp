/*
 * Explains state bytes and the values they lead to in readable text. Two functions work on the
 * bytes alone: one names their kind, the other compares their header with that of a state the
 * plug-in saved itself. The third asks a live instance's controller for its current values, so it
 * shows a loaded state only when called after the load.
 */
#include "state_description.h"

#include <cstdio>
#include <cstring>

#include "plugin_instance.h"
#include "qvcore/kit/state_blob_header.h"
#include "vst_text.h"

using namespace qvcore;

namespace HostTool {

std::string DescribeStateBytes(const std::vector<uint8_t>& bytes)
{
    // The length test must come first, as memcmp would read past the end of a shorter buffer.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "CcnK", 4) == 0)
        return "a VST 2 bank or program file (\"CcnK\"), " + std::to_string(bytes.size()) + " bytes";
    if (const std::optional<StateBlobHeader> header = StateBlobHeaderOf(bytes.data(), bytes.size())) {
        char id[16];
        // Pads to eight digits, so an id of 7 prints as 0x00000007: ten characters and a
        // terminator, within the 16 bytes.
        std::snprintf(id, sizeof id, "0x%08X", header->layoutId);
        return std::string("state header: layout id ") + id + ", layout version " + std::to_string(header->layoutVersion) +
               ", payload " + std::to_string(header->payloadSize) + " bytes";
    }
    return "no state header of the module: " + std::to_string(bytes.size()) + " bytes the core reads whole";
}

std::string CutStateProblem(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& own)
{
    const std::optional<StateBlobHeader> ownHeader = StateBlobHeaderOf(own.data(), own.size());
    // Without an own header there is no layout id to compare. The size test also protects the two
    // lines below: the header is read through a bare pointer, and the unsigned subtraction would
    // wrap for a shorter input.
    if (!ownHeader || bytes.size() < kStateBlobHeaderSize)
        return "";
    const StateBlobHeader header = ReadStateBlobHeader(bytes.data());
    const size_t held = bytes.size() - kStateBlobHeaderSize;
    // A different id means the bytes are not judged at all. With matching ids, a header naming 100
    // payload bytes over 60 held is cut, while 100 or more held is not.
    if (header.layoutId != ownHeader->layoutId || header.payloadSize <= held)
        return "";
    return "the state is cut: its header names " + std::to_string(header.payloadSize) + " payload bytes, the file holds " +
           std::to_string(held);
}

void PrintParameterValues(const PluginInstance& plugin, std::ostream& out)
{
    Steinberg::Vst::IEditController* controller = plugin.controller();
    if (!controller) {
        out << "values: none (no edit controller)\n";
        return;
    }
    // Lines are collected first because the heading gives their number, which leaves out the
    // parameters skipped below and so can be lower than getParameterCount.
    std::vector<std::string> lines;
    for (Steinberg::int32 index = 0; index < controller->getParameterCount(); ++index) {
        Steinberg::Vst::ParameterInfo info{};
        if (controller->getParameterInfo(index, info) != Steinberg::kResultOk ||
            !(info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate))
            continue;
        const double normalized = controller->getParamNormalized(info.id);
        Steinberg::Vst::String128 text{};
        // A value the controller cannot put into words is shown as "?", and its normalized number
        // is still printed.
        const std::string shown = controller->getParamStringByValue(info.id, normalized, text) == Steinberg::kResultOk
                                      ? Utf8Of(text)
                                      : std::string("?");
        const std::string units = Utf8Of(info.units);
        char value[32];
        std::snprintf(value, sizeof value, "%.6g", normalized);
        lines.push_back("  id " + std::to_string(info.id) + " \"" + Utf8Of(info.title) + "\": " + value + " (" + shown +
                        (units.empty() ? "" : " " + units) + ")");
    }
    out << "values: " << lines.size() << " parameters\n";
    for (const std::string& line : lines)
        out << line << "\n";
}

}  // namespace HostTool
