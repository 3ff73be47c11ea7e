/*
 * Writes a complete PNG file into memory: the signature, then a header chunk, one data chunk and
 * an end chunk. Pixels are first laid out as rows of bytes, then wrapped in a zlib stream that
 * copies them uncompressed, and finally framed with length and checksum. Two checksums are
 * involved: Adler-32 over the raw rows inside the stream, and CRC-32 over each chunk.
 */
#include "png_image.h"

#include <algorithm>
#include <array>
#include <string>

#include "picture_size.h"

namespace HostTool {
namespace {

uint32_t Crc32(const uint8_t* bytes, size_t size)
{
    // Built once, on the first call, then shared by all later ones. Each entry is the effect of
    // eight single-bit steps, which lets the loop below take a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Reducing at every step keeps both sums below 65521, so each fits 16 bits of the result. The
// single byte 1 gives a = 2 and b = 2, thus 0x00020002; no bytes give 1.
uint32_t Adler32(const std::vector<uint8_t>& bytes)
{
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void AppendBe(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    AppendBe(out, static_cast<uint32_t>(body.size()));
    // An offset and not a pointer, since the inserts may move the buffer. The checksum covers type
    // and body but not the length in front of them.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    AppendBe(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// A zlib stream of stored deflate blocks of at most 65535 bytes each.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t position = 0;
    // The body runs at least once, so empty input still gets a final block. 70000 bytes become a
    // block of 65535 with flag 0 and one of 4465 with flag 1.
    do {
        const size_t length = std::min<size_t>(65535, raw.size() - position);
        const bool last = position + length == raw.size();
        out.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement: 4465 is 0x1171 and is
        // written as 71 11 8E EE.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + position, raw.begin() + position + length);
        position += length;
    } while (position < raw.size());
    AppendBe(out, Adler32(raw));
    return out;
}

}  // namespace

Parsed<std::vector<uint8_t>> EncodePng(int width, int height, const std::vector<uint32_t>& pixels)
{
    using Result = Parsed<std::vector<uint8_t>>;
    if (std::string problem = PictureSizeProblem(width, height, pixels.size()); !problem.empty())
        return Result::Failure(std::move(problem));
    std::vector<uint8_t> raw;
    // Each row takes one filter byte and three bytes per pixel, so a row of two pixels takes 7.
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            // The size check above makes this index valid for every x and y. The pixel's top byte
            // is dropped below.
            const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
            raw.insert(raw.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                                   static_cast<uint8_t>(pixel)});
        }
    }
    std::vector<uint8_t> header;
    AppendBe(header, static_cast<uint32_t>(width));
    AppendBe(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(out, "IHDR", header);
    AppendChunk(out, "IDAT", StoredZlib(raw));
    AppendChunk(out, "IEND", {});
    return Result::Success(std::move(out));
}

}  // namespace HostTool
