/*
 * Recognizes a host by searching its reported name for known fragments, after reducing the name to
 * lower-case bytes.
 */
#include "vst3/component/host_kind.h"

#include <string>
#include <string_view>

#include "util/text.h"

namespace {

// Bounds the loop even when no terminator turns up in the name.
constexpr size_t kReadUnits = 127;

struct KnownHost {
    // Has to be written in lower case, since it is searched for in a lowered name.
    std::string_view lowerCaseName;
    HostKind kind;
};

// Tested in this order: a name that mentions two hosts is the first of them.
constexpr KnownHost kKnownHosts[] = {
    {"nuendo", HostKind::Nuendo},       {"fruity wrapper", HostKind::FruityWrapper},
    {"wavelab 7", HostKind::WaveLab7},  {"audition", HostKind::Audition},
    {"reaper", HostKind::Reaper},
};

std::string NarrowToLowBytes(const Steinberg::char16* name)
{
    std::string narrow;
    for (size_t i = 0; i < kReadUnits; ++i) {
        const char low = static_cast<char>(static_cast<uint16_t>(name[i]) & 0xFF);
        // A unit such as 0x0100 also narrows to 0 and ends the text early.
        if (low == 0) {
            break;  // the narrowed name is a NUL-terminated text
        }
        narrow.push_back(low);
    }
    return narrow;
}

}  // namespace

HostKind RecognizeHost(const Steinberg::char16* name)
{
    if (name == nullptr) {
        return HostKind::Other;
    }
    const std::string lowerCase = Util::ToLowerAscii(NarrowToLowBytes(name));
    for (const KnownHost& host : kKnownHosts) {
        // A match anywhere counts, so additions around the name, as in "REAPER x64", do no harm.
        if (lowerCase.find(host.lowerCaseName) != std::string::npos) {
            return host.kind;
        }
    }
    return HostKind::Other;
}
