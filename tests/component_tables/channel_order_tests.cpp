/*
 * Checks how the channels of a VST3 bus are matched to the positions in which the core expects the
 * same speakers. ChannelOrdersOf turns a channel format code into two speaker lists, one per side,
 * and ChannelReorder is built from them. busChannelOf then answers, for a core position, which bus
 * channel to take. Where no complete match exists, each position keeps its own number, and
 * OwnNumbers supplies that expected result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "vst3/component/channel_format.h"
#include "vst3/component/channel_order.h"

using namespace qvcore;

namespace {

TEST(ChannelOrders, OnlySurroundCodes7To14HaveOrdersOfTheirOwn)
{
    // The range runs past both ends of 7 to 14 and below zero, so a code without an entry must
    // answer with count 0.
    for (int32_t code = -1; code <= 60; ++code) {
        const ChannelOrders orders = ChannelOrdersOf(code);
        if (code >= 7 && code <= 14) {
            EXPECT_EQ(orders.count, ChannelCount(code)) << "code " << code;
        } else {
            EXPECT_EQ(orders.count, 0u) << "code " << code;
        }
    }
}

// The bus channel each core position takes, for the first positions.
std::vector<size_t> BusChannels(const ChannelReorder& reorder, size_t positions)
{
    std::vector<size_t> taken;
    for (size_t j = 0; j < positions; ++j)
        taken.push_back(reorder.busChannelOf(j));
    return taken;
}

std::vector<size_t> OwnNumbers(size_t positions)
{
    std::vector<size_t> numbers;
    for (size_t j = 0; j < positions; ++j)
        numbers.push_back(j);
    return numbers;
}

TEST(ChannelReorder, EveryCorePositionTakesTheBusChannelOfItsSpeakerEachOnce)
{
    for (int32_t code = 7; code <= 14; ++code) {
        const ChannelOrders orders = ChannelOrdersOf(code);
        const ChannelReorder reorder(orders);
        ASSERT_TRUE(reorder.reorders()) << "code " << code;
        std::vector<size_t> taken = BusChannels(reorder, orders.count);
        for (uint32_t j = 0; j < orders.count; ++j) {
            EXPECT_EQ(orders.vst3[taken[j]], orders.core[j]) << "code " << code << " position " << j;
        }
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(taken, OwnNumbers(orders.count)) << "code " << code << ": each bus channel once";
        for (size_t j = orders.count; j < kMaxReorderedChannels; ++j) {
            EXPECT_EQ(reorder.busChannelOf(j), j) << "code " << code << ": beyond the code's channels";
        }
    }
}

TEST(ChannelReorder, SevenZeroSwapsTheSurroundAndSidePairs)
{
    const ChannelReorder reorder(ChannelOrdersOf(9));
    // Core position 3 takes bus channel 5 and position 5 takes bus channel 3, so the pairs 3, 4
    // and 5, 6 change places.
    EXPECT_EQ(BusChannels(reorder, 7), (std::vector<size_t>{0, 1, 2, 5, 6, 3, 4}));
}

TEST(ChannelReorder, CodesWhoseOrdersAgreeTakeTheBusOrder)
{
    // Codes 7 and 8 do have orders, but both lists agree; the others have count 0.
    for (int32_t code : {0, 1, 6, 7, 8, 43}) {
        const ChannelReorder reorder(ChannelOrdersOf(code));
        EXPECT_EQ(BusChannels(reorder, kMaxReorderedChannels), OwnNumbers(kMaxReorderedChannels)) << "code " << code;
    }
}

TEST(ChannelReorder, ASpeakerWithoutPartnerLeavesTheBusOrder)
{
    ChannelOrders missing;
    // Speaker 4 is absent from the bus list. Speakers 5 and 6 do have partners, yet the whole
    // reorder is dropped rather than applied in part.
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
        EXPECT_EQ(BusChannels(reorder, kMaxReorderedChannels), OwnNumbers(kMaxReorderedChannels));
    }
}

}  // namespace
