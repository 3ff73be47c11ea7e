#pragma once
// The component's buses as a host lists them, for comparing whole bus sets at once.
#include <ostream>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstcomponent.h"

namespace SetupTest {

struct BusSeen {
    std::string name;  // ASCII names only
    Steinberg::Vst::SpeakerArrangement arrangement;  // 0 for event buses
    Steinberg::int32 busType;
    bool activeByDefault;

    bool operator==(const BusSeen& other) const
    {
        return name == other.name && arrangement == other.arrangement && busType == other.busType &&
               activeByDefault == other.activeByDefault;
    }
};

inline std::ostream& operator<<(std::ostream& out, const BusSeen& bus)
{
    return out << "{\"" << bus.name << "\", 0x" << std::hex << bus.arrangement << std::dec << ", type "
               << bus.busType << (bus.activeByDefault ? ", active}" : ", inactive}");
}

// Arrangements come from getBusArrangement, so they are the ones the host would be told.
template <typename Component>
std::vector<BusSeen> Buses(Component& component, Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction)
{
    std::vector<BusSeen> buses;
    for (Steinberg::int32 i = 0; i < component.getBusCount(type, direction); ++i) {
        Steinberg::Vst::BusInfo info{};
        component.getBusInfo(type, direction, i, info);
        std::string name;
        for (const Steinberg::Vst::TChar* unit = info.name; *unit != 0; ++unit)
            name.push_back(static_cast<char>(*unit));
        Steinberg::Vst::SpeakerArrangement arrangement = 0;
        if (type == Steinberg::Vst::kAudio)
            component.getBusArrangement(direction, i, arrangement);
        buses.push_back({name, arrangement, info.busType, (info.flags & Steinberg::Vst::BusInfo::kDefaultActive) != 0});
    }
    return buses;
}

}  // namespace SetupTest
