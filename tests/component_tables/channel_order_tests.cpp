#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "vst3/component/channel_format.h"
#include "vst3/component/channel_order.h"

using namespace qvcore;

namespace {

// Stand-ins for a block's channel buffers: pointer i is bus channel i.
struct Block {
    std::array<float, kMaxReorderedChannels> samples{};
    std::array<float*, kMaxReorderedChannels> channels{};

    Block()
    {
        for (size_t i = 0; i < channels.size(); ++i) {
            channels[i] = &samples[i];
        }
    }
    size_t busChannelAt(size_t position) const { return static_cast<size_t>(channels[position] - samples.data()); }
    bool inBusOrder() const
    {
        for (size_t i = 0; i < channels.size(); ++i) {
            if (busChannelAt(i) != i) {
                return false;
            }
        }
        return true;
    }
};

TEST(ChannelOrders, OnlySurroundCodes7To14HaveOrdersOfTheirOwn)
{
    for (int32_t code = -1; code <= 60; ++code) {
        const ChannelOrders orders = ChannelOrdersOf(code);
        if (code >= 7 && code <= 14) {
            EXPECT_EQ(orders.count, ChannelCount(code)) << "code " << code;
        } else {
            EXPECT_EQ(orders.count, 0u) << "code " << code;
        }
    }
}

TEST(ChannelReorder, EveryCorePositionGetsTheBusChannelOfItsSpeakerAndComesBack)
{
    for (int32_t code = 7; code <= 14; ++code) {
        const ChannelOrders orders = ChannelOrdersOf(code);
        const ChannelReorder reorder(orders);
        ASSERT_TRUE(reorder.reorders()) << "code " << code;
        Block block;
        reorder.toCoreOrder(block.channels.data());
        for (uint32_t j = 0; j < orders.count; ++j) {
            EXPECT_EQ(orders.vst3[block.busChannelAt(j)], orders.core[j]) << "code " << code << " position " << j;
        }
        for (size_t j = orders.count; j < kMaxReorderedChannels; ++j) {
            EXPECT_EQ(block.busChannelAt(j), j) << "code " << code << ": beyond the code's channels";
        }
        reorder.toBusOrder(block.channels.data());
        EXPECT_TRUE(block.inBusOrder()) << "code " << code;
    }
}

TEST(ChannelReorder, SevenZeroSwapsTheSurroundAndSidePairs)
{
    const ChannelReorder reorder(ChannelOrdersOf(9));
    Block block;
    reorder.toCoreOrder(block.channels.data());
    const size_t expected[] = {0, 1, 2, 5, 6, 3, 4};
    for (size_t j = 0; j < std::size(expected); ++j) {
        EXPECT_EQ(block.busChannelAt(j), expected[j]) << "core position " << j;
    }
    reorder.toBusOrder(block.channels.data());
    EXPECT_TRUE(block.inBusOrder());
}

TEST(ChannelReorder, CodesWhoseOrdersAgreeLeaveTheArrayAlone)
{
    for (int32_t code : {0, 1, 6, 7, 8, 43}) {
        const ChannelReorder reorder(ChannelOrdersOf(code));
        Block block;
        reorder.toCoreOrder(block.channels.data());
        EXPECT_TRUE(block.inBusOrder()) << "code " << code;
        reorder.toBusOrder(block.channels.data());
        EXPECT_TRUE(block.inBusOrder()) << "code " << code;
    }
}

TEST(ChannelReorder, ASpeakerWithoutPartnerLeavesTheArrayAsItWas)
{
    ChannelOrders missing;
    missing.count = 3;
    missing.core = {4, 5, 6};
    missing.vst3 = {6, 5, 7};
    ChannelOrders twice;  // one bus channel cannot serve two core positions
    twice.count = 2;
    twice.core = {4, 4};
    twice.vst3 = {5, 4};
    for (const ChannelOrders& orders : {missing, twice}) {
        const ChannelReorder reorder(orders);
        EXPECT_FALSE(reorder.reorders());
        Block block;
        reorder.toCoreOrder(block.channels.data());
        EXPECT_TRUE(block.inBusOrder());
    }
}

TEST(CoreChannelOrderScope, RestoresTheBusOrderAlsoWhenTheCallThrows)
{
    const ChannelReorder reorder(ChannelOrdersOf(13));
    Block block;
    try {
        CoreChannelOrderScope scope(reorder, block.channels.data());
        EXPECT_FALSE(block.inBusOrder());
        throw std::runtime_error("core failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(block.inBusOrder());
}

}  // namespace
