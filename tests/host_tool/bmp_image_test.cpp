// Screenshots as BMP files: a top-down 32-bit image with its headers.
#include <gtest/gtest.h>

#include "bmp_image.h"
#include "byte_order.h"

using namespace HostTool;

namespace {

// Checks the BMP encoder by reading its bytes back in little-endian order: a two-by-two image must
// give 54 header bytes and 16 pixel bytes, 70 together, and sizes it cannot encode must come back
// as an error.
TEST(BmpImage, WritesHeadersAndPixelsTopRowFirst)
{
    const Parsed<std::vector<uint8_t>> image = EncodeBmp(2, 2, {0x00FF0000, 0x0000FF00, 0xAA0000FF, 0x00123456});
    ASSERT_TRUE(image.ok()) << image.error;
    const uint8_t* bytes = image.value->data();
    ASSERT_EQ(image.value->size(), 54u + 16u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(ReadLe(bytes + 2, 4), 70u);
    EXPECT_EQ(ReadLe(bytes + 10, 4), 54u);
    EXPECT_EQ(ReadLe(bytes + 18, 4), 2u);
    EXPECT_EQ(static_cast<int32_t>(ReadLe(bytes + 22, 4)), -2);  // top-down
    EXPECT_EQ(ReadLe(bytes + 28, 2), 32u);
    const uint32_t expected[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456};  // the unused byte cleared
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ReadLe(bytes + 54 + 4 * i, 4), expected[i]) << i;
}

TEST(BmpImage, RefusesSizesThatDoNotMatchThePixels)
{
    struct Case {
        int width;
        int height;
        size_t pixels;
    };
    // The zero-width and 40000-wide cases carry the matching number of pixels, 0 and 40000, so
    // they are refused for the dimension itself; two by two with 3 pixels fails on the count.
    const Case cases[] = {{0, 2, 0}, {2, -1, 2}, {2, 2, 3}, {40000, 1, 40000}};
    for (const Case& c : cases)
        EXPECT_FALSE(EncodeBmp(c.width, c.height, std::vector<uint32_t>(c.pixels)).ok()) << c.width << "x" << c.height;
}

}  // namespace
