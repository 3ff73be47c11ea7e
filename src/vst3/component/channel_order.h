#pragma once
// The surround codes whose VST 3 buses deliver channels in another order than the core wants
// them, and the in-place reorder of a block's channel pointers around the core's process call.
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

// Moves the first count channel pointers so that core position j holds the bus channel whose
// speaker is the core's j-th, and back. Without orders, or when a core speaker has no partner on
// the bus, both directions leave the array as it is.
class ChannelReorder {
public:
    explicit ChannelReorder(const ChannelOrders& orders);

    void toCoreOrder(float** channels) const;
    void toBusOrder(float** channels) const;
    bool reorders() const { return count_ != 0; }

private:
    uint32_t count_ = 0;
    std::array<uint8_t, kMaxReorderedChannels> busChannelOf_{};  // by core position
};

// Holds a block's channel pointers in core order for its lifetime; the host's array is back in
// bus order when the scope ends, also by an exception. Inline: every block makes one, and most
// layouts have nothing to reorder.
class CoreChannelOrderScope {
public:
    CoreChannelOrderScope(const ChannelReorder& reorder, float** channels) : reorder_(reorder), channels_(channels)
    {
        if (reorder_.reorders())
            reorder_.toCoreOrder(channels_);
    }
    ~CoreChannelOrderScope()
    {
        if (reorder_.reorders())
            reorder_.toBusOrder(channels_);
    }
    CoreChannelOrderScope(const CoreChannelOrderScope&) = delete;
    CoreChannelOrderScope& operator=(const CoreChannelOrderScope&) = delete;

private:
    const ChannelReorder& reorder_;
    float** channels_;
};
