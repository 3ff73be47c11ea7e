// Screenshots as PNG files: chunks with their checksums and the pixels in stored deflate blocks.
#include <gtest/gtest.h>

#include <string>

#include "byte_order.h"
#include "png_image.h"

using namespace HostTool;

namespace {

// One chunk as found in the file, with the checksum as stored and not recomputed.
struct PngChunk {
    std::string type;
    std::vector<uint8_t> body;
    uint32_t crc;
};

// Walks the chunks of a PNG file: four bytes of length, four of type, the body, then four of
// checksum, with big-endian numbers. The length counts the body alone.
std::vector<PngChunk> Chunks(const std::vector<uint8_t>& file)
{
    std::vector<PngChunk> chunks;
    // Steps over the eight bytes of the signature.
    size_t position = 8;
    // Twelve bytes is the size of a chunk with an empty body, such as IEND, so the loop ends when
    // less than that remains.
    while (position + 12 <= file.size()) {
        const uint32_t size = ReadBe(file.data() + position, 4);
        PngChunk chunk;
        chunk.type.assign(file.begin() + position + 4, file.begin() + position + 8);
        chunk.body.assign(file.begin() + position + 8, file.begin() + position + 8 + size);
        chunk.crc = ReadBe(file.data() + position + 8 + size, 4);
        chunks.push_back(chunk);
        position += 12 + size;
    }
    return chunks;
}

// The raw scanlines of a zlib stream made of stored blocks; checks each block's length pair.
std::vector<uint8_t> StoredPayload(const std::vector<uint8_t>& zlib, int* blocks)
{
    std::vector<uint8_t> raw;
    // Steps over the two header bytes of the zlib stream.
    size_t position = 2;
    *blocks = 0;
    bool last = false;
    while (!last) {
        // The lowest bit marks the final block; the two bits above it give the type, where 0 means
        // stored.
        last = zlib[position] & 1;
        EXPECT_EQ(zlib[position] >> 1, 0) << "a stored block";
        const uint32_t length = ReadLe(&zlib[position + 1], 2);
        // The length is followed by its bitwise complement, so the two XOR to 0xFFFF.
        EXPECT_EQ(length ^ ReadLe(&zlib[position + 3], 2), 0xFFFFu);
        raw.insert(raw.end(), zlib.begin() + position + 5, zlib.begin() + position + 5 + length);
        // Five bytes precede the data: one for the flags, two for the length and two for its
        // complement.
        position += 5 + length;
        ++*blocks;
    }
    // Exactly the four bytes of the Adler-32 checksum must remain.
    EXPECT_EQ(position + 4, zlib.size());
    return raw;
}

TEST(PngImage, WritesRgbScanlinesWithChecksums)
{
    // Pixels are 0x00RRGGBB. The second has its top byte set to show that this byte does not reach
    // the file.
    const Parsed<std::vector<uint8_t>> image = EncodePng(2, 1, {0x00102030, 0xFF405060});
    ASSERT_TRUE(image.ok()) << image.error;
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), image.value->begin()));
    const std::vector<PngChunk> chunks = Chunks(*image.value);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(ReadBe(chunks[0].body.data(), 4), 2u);
    EXPECT_EQ(ReadBe(chunks[0].body.data() + 4, 4), 1u);
    // Eight bits per channel, colour type 2 for RGB, then zero for compression, filter and
    // interlace method.
    EXPECT_EQ(std::vector<uint8_t>(chunks[0].body.begin() + 8, chunks[0].body.end()),
              (std::vector<uint8_t>{8, 2, 0, 0, 0}));
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_EQ(chunks[2].crc, 0xAE426082u);  // the checksum every PNG file ends with

    int blocks = 0;
    const std::vector<uint8_t> raw = StoredPayload(chunks[1].body, &blocks);
    // The leading zero is the filter type of the row, here none; the two pixels follow as red,
    // green, blue.
    const std::vector<uint8_t> expected = {0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    EXPECT_EQ(raw, expected);
    // Adler-32 worked out by hand. The modulo by 65521 can be left out because the sums stay
    // small: a ends at 337 and b at 903.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : expected) {
        a += byte;
        b += a;
    }
    EXPECT_EQ(ReadBe(chunks[1].body.data() + chunks[1].body.size() - 4, 4), (b << 16) | a);
}

TEST(PngImage, SplitsLargeImagesIntoSeveralStoredBlocks)
{
    // 200 x 200 RGB with a filter byte per row: 120 200 bytes, two full blocks and one short.
    std::vector<uint32_t> pixels(200 * 200);
    // Scatters the values so that misplaced pixels differ, and masks the top byte away so that the
    // comparison below can use the whole number.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    const Parsed<std::vector<uint8_t>> image = EncodePng(200, 200, pixels);
    ASSERT_TRUE(image.ok());
    int blocks = 0;
    const std::vector<uint8_t> raw = StoredPayload(Chunks(*image.value)[1].body, &blocks);
    // A stored block holds at most 65535 bytes, so the data splits into 65535 + 54665.
    EXPECT_EQ(blocks, 2);
    ASSERT_EQ(raw.size(), 200u * 601u);
    const size_t row = 123;
    const size_t column = 77;
    const uint32_t pixel = pixels[row * 200 + column];
    // A row takes 1 + 3 * 200 = 601 bytes. This pixel lies at 123 * 601 + 1 + 231 = 74155, past
    // the first 65535 bytes and so in the second block.
    const uint8_t* at = &raw[row * 601 + 1 + 3 * column];
    EXPECT_EQ(raw[row * 601], 0);
    EXPECT_EQ((static_cast<uint32_t>(at[0]) << 16) | (at[1] << 8) | at[2], pixel);
}

// Refuses an empty width and a pixel count that is not width times height, here 3 in place of 4.
TEST(PngImage, RefusesSizesThatDoNotMatchThePixels)
{
    EXPECT_FALSE(EncodePng(0, 1, {}).ok());
    EXPECT_FALSE(EncodePng(2, 2, std::vector<uint32_t>(3)).ok());
}

}  // namespace
