/*
 * Checks the replies to requests whose 32-bit code holds a class in the upper half and a property
 * in the lower half. AnswerNksRequest takes a mode, that code, a size and an optional buffer, and
 * returns 1 or 0. The tests compare the return value and also the buffer, so that a refused
 * request is seen to leave it alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "vst3/component/nks_request.h"

namespace {

// Differs from every byte the table expects to be written, so any stray write is visible.
constexpr uint8_t kUntouched = 0xAA;

int32_t Code(uint32_t requestClass, uint32_t property)
{
    // Class 0x4E69 with property 12 gives 0x4E69000C. The classes used here are below 0x8000, so
    // the result stays positive.
    return static_cast<int32_t>(requestClass << 16 | property);
}

struct NksCase {
    uint32_t requestClass;
    uint32_t property;
    int64_t size;
    bool withData;
    int32_t answer;
    // Empty means that no byte may change, even where the answer is 1.
    std::vector<uint8_t> written;  // the bytes expected at the start of the buffer
};

// Lowest byte first, whatever the machine's byte order: 4 in eight bytes is 04 followed by seven
// zeros.
std::vector<uint8_t> LittleEndian(uint64_t value, size_t bytes)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    return out;
}

std::vector<uint8_t> Then(std::vector<uint8_t> first, uint8_t last)
{
    first.push_back(last);
    return first;
}

TEST(AnswerNksRequest, AnsweredModeWritesExactlyTheTableBytes)
{
    // The classes treat a null buffer differently: 0x4E69 still answers 1, while 0x4E49 answers 0.
    // Class 0x6E69 answers property 32 at size 8 with a buffer, yet writes nothing; at size 9 it
    // answers 0.
    const NksCase cases[] = {
        {0x4E69, 12, 9, true, 1, Then(LittleEndian(4, 8), 0)},
        {0x4E69, 13, 9, true, 1, Then(LittleEndian(4, 8), 0)},
        {0x4E69, 32, 9, true, 1, Then(LittleEndian(8, 8), 1)},
        {0x4E69, 12, 9, false, 1, {}},
        {0x4E69, 13, 9, false, 1, {}},
        {0x4E69, 32, 9, false, 1, {}},
        {0x4E49, 12, 4, true, 1, LittleEndian(0, 4)},
        {0x4E49, 13, 4, true, 1, LittleEndian(0, 4)},
        {0x4E49, 32, 8, true, 1, LittleEndian(1, 8)},
        {0x4E49, 12, 4, false, 0, {}},
        {0x4E49, 32, 8, false, 0, {}},
        {0x6E69, 32, 8, true, 1, {}},
        {0x6E69, 32, 9, true, 0, {}},
        {0x6E69, 32, 8, false, 0, {}},
        {0x6E69, 12, 8, true, 0, {}},
        {0x4E69, 33, 9, true, 0, {}},
        {0x4E49, 33, 8, true, 0, {}},
        {0x6E69, 33, 8, true, 0, {}},
        {0x4E69, 0, 9, true, 0, {}},
        {0x1234, 32, 9, true, 0, {}},
        {0x0000, 12, 9, true, 0, {}},
    };
    for (const NksCase& c : cases) {
        std::array<uint8_t, 16> buffer;
        buffer.fill(kUntouched);
        const int32_t answer =
            AnswerNksRequest(1, Code(c.requestClass, c.property), c.size, c.withData ? buffer.data() : nullptr);
        SCOPED_TRACE(::testing::Message() << std::hex << "class 0x" << c.requestClass << std::dec << " property "
                                          << c.property << " size " << c.size << " data " << c.withData);
        EXPECT_EQ(answer, c.answer);
        for (size_t i = 0; i < buffer.size(); ++i) {
            // Bytes after the expected ones must keep their fill value, which catches a reply that
            // is longer than the table says.
            EXPECT_EQ(buffer[i], i < c.written.size() ? c.written[i] : kUntouched) << "byte " << i;
        }
    }
}

TEST(AnswerNksRequest, NoneAndRefusedModesAnswerNothing)
{
    // Property 32 of class 0x4E49 at size 8 is answered in mode 1 above, so here the mode alone
    // makes the difference.
    for (int32_t mode : {0, 2}) {
        for (uint32_t requestClass : {0x4E69u, 0x4E49u, 0x6E69u}) {
            for (uint32_t property : {12u, 13u, 32u}) {
                std::array<uint8_t, 16> buffer;
                buffer.fill(kUntouched);
                EXPECT_EQ(AnswerNksRequest(mode, Code(requestClass, property), 8, buffer.data()), 0)
                    << "mode " << mode << " class " << requestClass << " property " << property;
                for (uint8_t byte : buffer) {
                    EXPECT_EQ(byte, kUntouched);
                }
            }
        }
    }
}

TEST(AnswerNksRequest, EveryOtherModeAnswers)
{
    // Answering is the default: unknown and negative modes behave like 1, and only 0 and 2 are
    // exceptions.
    for (int32_t mode : {1, 3, -1, 1000}) {
        std::array<uint8_t, 16> buffer{};
        EXPECT_EQ(AnswerNksRequest(mode, Code(0x4E49, 32), 8, buffer.data()), 1) << "mode " << mode;
        EXPECT_EQ(buffer[0], 1);
    }
}

}  // namespace
