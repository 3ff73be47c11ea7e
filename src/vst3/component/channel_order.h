#pragma once
// The surround codes whose VST 3 buses deliver channels in another order than the core wants
// them, and the bus channel each core position takes.
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kMaxReorderedChannels = 24;

// Speaker identifiers of the core (4 L, 5 R, 6 C, 7 LFE, ...) of one code's channels, in core
// channel order and in the order a VST 3 bus of that code delivers them.
struct ChannelOrders {
    uint32_t count = 0;
    std::array<uint8_t, kMaxReorderedChannels> core{};
    std::array<uint8_t, kMaxReorderedChannels> vst3{};
};

// Codes 7 to 14 have orders of their own; every other code answers count 0 (nothing to reorder).
ChannelOrders ChannelOrdersOf(int32_t code);

// Which bus channel each core position takes: the bus channel whose speaker is the core's j-th.
// Without orders, or when a core speaker has no partner on the bus, every position takes the bus
// channel of its own number.
class ChannelReorder {
public:
    explicit ChannelReorder(const ChannelOrders& orders);

    bool reorders() const { return count_ != 0; }
    size_t busChannelOf(size_t corePosition) const
    {
        return corePosition < count_ ? busChannelOf_[corePosition] : corePosition;
    }

private:
    uint32_t count_ = 0;
    std::array<uint8_t, kMaxReorderedChannels> busChannelOf_{};  // by core position
};
