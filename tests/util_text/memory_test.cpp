/*
 * Pins down how the ipps copy and zero primitives and the Util helpers treat bounds, overlap and
 * refused arguments. Destination blocks are filled with marker values and often run past the
 * count, so a stray write shows up when the whole array is compared. The primitives also report a
 * status, whereas the helpers are judged by the memory they leave behind.
 */
#include "sdk/ipp/ipp_primitives.h"
#include "util/memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Differs from zero and from the source bytes used here, so an untouched byte can be told from a
// written one.
constexpr unsigned char kFill = 0xAB;

TEST(IppPrimitives, CopyAndZeroWholeBlocks)
{
    const std::array<Ipp8u, 4> source{1, 2, 3, 4};
    std::array<Ipp8u, 5> bytes{};
    bytes.fill(kFill);
    EXPECT_EQ(ippsCopy_8u(source.data(), bytes.data(), 4), ippStsNoErr);
    EXPECT_EQ(bytes, (std::array<Ipp8u, 5>{1, 2, 3, 4, kFill}));
    // Offset 1 and length 3 leave a guard on either side: the 1 in front and the fill byte behind.
    EXPECT_EQ(ippsZero_8u(bytes.data() + 1, 3), ippStsNoErr);
    EXPECT_EQ(bytes, (std::array<Ipp8u, 5>{1, 0, 0, 0, kFill}));

    const std::array<Ipp32f, 3> floatSource{0.5f, -1.0f, 3.0f};
    std::array<Ipp32f, 4> floats{9.0f, 9.0f, 9.0f, 9.0f};
    EXPECT_EQ(ippsCopy_32f(floatSource.data(), floats.data(), 3), ippStsNoErr);
    EXPECT_EQ(floats, (std::array<Ipp32f, 4>{0.5f, -1.0f, 3.0f, 9.0f}));
    EXPECT_EQ(ippsZero_32f(floats.data(), 2), ippStsNoErr);
    EXPECT_EQ(floats, (std::array<Ipp32f, 4>{0.0f, 0.0f, 3.0f, 9.0f}));
}

TEST(IppPrimitives, CopyHandlesOverlappingBlocks)
{
    std::array<Ipp8u, 6> bytes{1, 2, 3, 4, 5, 6};
    // Source bytes 0 to 3 and destination bytes 2 to 5 share two places. A plain forward byte loop
    // would overwrite 3 and 4 before reading them and end with 1, 2, 1, 2, 1, 2.
    EXPECT_EQ(ippsCopy_8u(bytes.data(), bytes.data() + 2, 4), ippStsNoErr);
    EXPECT_EQ(bytes, (std::array<Ipp8u, 6>{1, 2, 1, 2, 3, 4}));
}

struct RefusalCase {
    bool nullSource;
    bool nullDestination;
    int length;
    IppStatus expected;
};

class IppRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(IppRefusalTest, RefusedCallsTouchNothing)
{
    const RefusalCase& c = GetParam();
    const std::array<Ipp8u, 4> byteSource{1, 2, 3, 4};
    const std::array<Ipp32f, 4> floatSource{1, 2, 3, 4};
    std::array<Ipp8u, 4> bytes{};
    std::array<Ipp32f, 4> floats{};
    bytes.fill(kFill);
    floats.fill(7.0f);
    const auto before = bytes;
    const auto floatsBefore = floats;
    Ipp8u* byteDestination = c.nullDestination ? nullptr : bytes.data();
    Ipp32f* floatDestination = c.nullDestination ? nullptr : floats.data();

    EXPECT_EQ(ippsCopy_8u(c.nullSource ? nullptr : byteSource.data(), byteDestination, c.length), c.expected);
    EXPECT_EQ(ippsCopy_32f(c.nullSource ? nullptr : floatSource.data(), floatDestination, c.length), c.expected);
    // The zero functions take no source. In the case where only the source is null, their call
    // would be valid and would clear the block.
    if (!c.nullSource) {
        EXPECT_EQ(ippsZero_8u(byteDestination, c.length), c.expected);
        EXPECT_EQ(ippsZero_32f(floatDestination, c.length), c.expected);
    }
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(floats, floatsBefore);
}

// Two null pointers with length 0 expect the pointer error, so the null check ranks ahead of the
// size check. Length 0 with good pointers is an error too, unlike in the Util helpers.
INSTANTIATE_TEST_SUITE_P(Cases, IppRefusalTest,
    testing::Values(RefusalCase{true, false, 4, ippStsNullPtrErr},
                    RefusalCase{false, true, 4, ippStsNullPtrErr},
                    RefusalCase{true, true, 0, ippStsNullPtrErr},
                    RefusalCase{false, false, 0, ippStsSizeErr},
                    RefusalCase{false, false, -1, ippStsSizeErr},
                    RefusalCase{false, false, INT32_MIN, ippStsSizeErr}));

TEST(MemoryHelpers, CopyAndZeroCountElements)
{
    const std::array<unsigned char, 3> source{7, 8, 9};
    std::array<unsigned char, 4> bytes{};
    bytes.fill(kFill);
    Util::CopyBytes(3, source.data(), bytes.data());
    EXPECT_EQ(bytes, (std::array<unsigned char, 4>{7, 8, 9, kFill}));
    Util::ZeroBytes(2, bytes.data());
    EXPECT_EQ(bytes, (std::array<unsigned char, 4>{0, 0, 9, kFill}));

    const std::array<float, 2> floatSource{0.25f, -0.75f};
    std::array<float, 3> floats{5.0f, 5.0f, 5.0f};
    Util::CopyFloats(2, floatSource.data(), floats.data());
    EXPECT_EQ(floats, (std::array<float, 3>{0.25f, -0.75f, 5.0f}));
    // The count is in elements, not bytes: 1 clears the whole float at index 1 and leaves its
    // neighbours 0.25 and 5.0.
    Util::ZeroFloats(1, floats.data() + 1);
    EXPECT_EQ(floats, (std::array<float, 3>{0.25f, 0.0f, 5.0f}));
}

TEST(MemoryHelpers, CountZeroDoesNothingEvenWithNullPointers)
{
    // The calls with null pointers have no result to compare; they pass by returning.
    Util::CopyBytes(0, nullptr, nullptr);
    Util::CopyFloats(0, nullptr, nullptr);
    Util::ZeroBytes(0, nullptr);
    Util::ZeroFloats(0, nullptr);
    std::array<float, 2> floats{1.0f, 2.0f};
    Util::ZeroFloats(0, floats.data());
    EXPECT_EQ(floats, (std::array<float, 2>{1.0f, 2.0f}));
}

TEST(MemoryHelpers, CountsOf2To31AndMoreAreRefusedNotCut)
{
    // 2^32 + 2 cut to 32 bits would be a plausible 2; the blocks must stay as they are.
    const std::array<unsigned char, 4> source{1, 2, 3, 4};
    const std::array<float, 4> floatSource{1, 2, 3, 4};
    // As signed 32-bit lengths these counts would become 2, INT32_MIN and -1. A sign check made
    // after narrowing would therefore miss the first one.
    for (const uint64_t count : {(uint64_t{1} << 32) + 2, uint64_t{1} << 31, ~uint64_t{0}}) {
        std::array<unsigned char, 4> bytes{};
        bytes.fill(kFill);
        std::array<float, 4> floats{6.0f, 6.0f, 6.0f, 6.0f};
        const auto bytesBefore = bytes;
        const auto floatsBefore = floats;
        // The casts keep the value only where size_t has 64 bits; with 32 bits the first count
        // would already arrive here as 2.
        Util::CopyBytes(static_cast<size_t>(count), source.data(), bytes.data());
        Util::ZeroBytes(static_cast<size_t>(count), bytes.data());
        Util::CopyFloats(static_cast<size_t>(count), floatSource.data(), floats.data());
        Util::ZeroFloats(static_cast<size_t>(count), floats.data());
        EXPECT_EQ(bytes, bytesBefore) << count;
        EXPECT_EQ(floats, floatsBefore) << count;
    }
}

}  // namespace
