#include "vst3/component/channel_order.h"

#include <initializer_list>

namespace {

ChannelOrders Orders(std::initializer_list<uint8_t> core, std::initializer_list<uint8_t> vst3)
{
    ChannelOrders orders;
    // Lists of unequal or excessive length give count 0, which means no reordering, and nothing is
    // written past the fixed arrays.
    if (core.size() != vst3.size() || core.size() > kMaxReorderedChannels) {
        return orders;
    }
    orders.count = static_cast<uint32_t>(core.size());
    size_t i = 0;
    for (uint8_t speaker : core) {
        orders.core[i++] = speaker;
    }
    i = 0;
    for (uint8_t speaker : vst3) {
        orders.vst3[i++] = speaker;
    }
    return orders;
}

}  // namespace

ChannelOrders ChannelOrdersOf(int32_t code)
{
    switch (code) {
    case 7: return Orders({4, 5, 6, 8, 9}, {4, 5, 6, 8, 9});
    case 8: return Orders({4, 5, 6, 7, 8, 9}, {4, 5, 6, 7, 8, 9});
    case 9: return Orders({4, 5, 6, 8, 9, 10, 11}, {4, 5, 6, 10, 11, 8, 9});
    // Core position 1 wants speaker 12, which is bus channel 5; the whole map is 0, 5, 2, 6, 1, 3,
    // 4. Applying it twice does not restore the order, so the way back needs a true inverse.
    case 10: return Orders({4, 12, 6, 13, 5, 8, 9}, {4, 5, 6, 8, 9, 12, 13});
    case 11: return Orders({4, 5, 6, 8, 9, 10, 11, 14, 15}, {4, 5, 6, 10, 11, 8, 9, 14, 15});
    case 12: return Orders({4, 5, 6, 7, 8, 9, 10, 11}, {4, 5, 6, 7, 10, 11, 8, 9});
    case 13: return Orders({4, 12, 6, 13, 5, 8, 9, 7}, {4, 5, 6, 7, 8, 9, 12, 13});
    case 14: return Orders({4, 5, 6, 7, 8, 9, 10, 11, 14, 15}, {4, 5, 6, 7, 10, 11, 8, 9, 14, 15});
    default: return {};
    }
}

ChannelReorder::ChannelReorder(const ChannelOrders& orders)
{
    // Each bus channel may serve one core position only, so that the way back is exact.
    std::array<bool, kMaxReorderedChannels> taken{};
    for (uint32_t j = 0; j < orders.count; ++j) {
        uint32_t partner = orders.count;
        for (uint32_t i = 0; i < orders.count; ++i) {
            if (!taken[i] && orders.vst3[i] == orders.core[j]) {
                partner = i;
                break;
            }
        }
        if (partner == orders.count) {
            return;  // count_ stays 0: the block keeps the bus order
        }
        taken[partner] = true;
        busChannelOf_[j] = static_cast<uint8_t>(partner);
    }
    count_ = orders.count;
}
