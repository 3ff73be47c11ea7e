// Both passes over the hook configuration grammar, on arbitrary text and starting codes.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "fuzz_check.h"
#include "hook/hook_config.h"
#include "util/text.h"

using namespace qvcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // Mostly the codes the module uses (43 undecided, 0, 1, surround codes), sometimes any.
    const int32_t startCodes[] = {43, 0, 1, 3, 14, -1};
    // 240 of the 256 byte values pick from the table, 40 for each entry: 8 gives 8 % 6 = 2, the
    // code 1. The 16 values from 240 up take an arbitrary code from the input instead.
    const uint8_t choice = input.ConsumeIntegral<uint8_t>();
    const int32_t startChannelFormat = choice < 6 * 40 ? startCodes[choice % 6] : input.ConsumeIntegral<int32_t>();
    const int32_t pluginFormat = input.ConsumeIntegralInRange<int32_t>(0, 12);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const std::string lowerText = Util::ToLowerAscii(text);

    const auto core = ExtractCoreConfig(text);
    if (core.value) {
        FUZZ_CHECK(core.messages.empty());
        // Strictly below the field size, so at least one byte of the field stays free.
        FUZZ_CHECK(core.value->size() < kCoreConfigFieldSize);
        // A non-empty value needs its keyword somewhere in the text, in any letter case. The value
        // itself is looked up in the original text, so a parser that changed its case would fail
        // here.
        FUZZ_CHECK(core.value->empty() || lowerText.find("coreconfig") != std::string::npos);
        FUZZ_CHECK(core.value->empty() || text.find(*core.value) != std::string::npos);
    } else {
        FUZZ_CHECK(core.messages.size() == 1);
    }

    const auto instance = ParseHookInstanceConfig(text, startChannelFormat, pluginFormat);
    const HookInstanceConfig& config = instance.value;
    // Whatever the text says, the parse either keeps the starting code or settles on 0 or 1.
    FUZZ_CHECK(config.channelFormat == startChannelFormat || config.channelFormat == 0 || config.channelFormat == 1);
    if (config.fixedChannelConfig)
        FUZZ_CHECK(config.channelFormat == 0 || config.channelFormat == 1);
    // Code 43 is still undecided, so a text that fixes no channel configuration must then be
    // reported. The check below is the converse: no message means that the format was decided.
    if (startChannelFormat == 43 && !config.fixedChannelConfig)
        FUZZ_CHECK(!instance.messages.empty());
    if (instance.messages.empty()) {
        FUZZ_CHECK(config.channelFormat != 43);
        // The two passes split tokens alike: a text the instance parse accepts has no token the
        // extraction refuses.
        FUZZ_CHECK(core.value || core.messages.front().rfind("Core config string too long: ", 0) == 0);
    }
    // Both "," and "|" end a name, and each name must be an unchanged piece of the text.
    for (const std::string& name : config.media) {
        FUZZ_CHECK(name.find(',') == std::string::npos && name.find('|') == std::string::npos);
        FUZZ_CHECK(text.find(name) != std::string::npos);
    }
    if (!config.media.empty())
        FUZZ_CHECK(lowerText.find("media") != std::string::npos);
    return 0;
}
