#include "start_format_check.h"

#include <vector>

#include "description_check.h"
#include "hook/hook_config.h"
#include "qvcore/channel_count.h"
#include "qvcore/channel_layouts.h"
#include "qvcore/core_opcodes.h"

using namespace qvcore;

namespace {

const char* ConfigValue(int32_t channelFormat) { return channelFormat == ChannelFormat::Mono ? "mono" : "stereo"; }
const char* LayoutName(int32_t channelFormat) { return channelFormat == ChannelFormat::Mono ? "Mono" : "Stereo"; }

}  // namespace

std::optional<std::string> StartFormatMismatch(const std::string& hookConfig, const CoreDescription& description)
{
    const HookInstanceConfig config =
        ParseHookInstanceConfig(hookConfig, ChannelFormat::Unset, static_cast<int32_t>(PluginFormat::Vst3)).value;
    const std::vector<OfferedLayout> layouts = HostTool::OfferedLayouts(description);
    if (!config.fixedChannelConfig || layouts.empty())
        return std::nullopt;
    const int32_t first = layouts.front().channelFormat;
    if (first == config.channelFormat || (first != ChannelFormat::Mono && first != ChannelFormat::Stereo))
        return std::nullopt;
    return std::string("FixedChannelConfig:") + ConfigValue(config.channelFormat) + " starts every instance in " +
           LayoutName(config.channelFormat) + ", but its buses start in " + LayoutName(first) +
           ", the first layout the core offers: until the host sets an arrangement, the core is handed a format the "
           "buses do not have; give FixedChannelConfig:" + ConfigValue(first);
}
