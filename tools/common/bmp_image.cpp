#include "bmp_image.h"

#include "byte_order.h"

namespace HostTool {

Parsed<std::vector<uint8_t>> EncodeBmp(int width, int height, const std::vector<uint32_t>& pixels)
{
    using Result = Parsed<std::vector<uint8_t>>;
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return Result::Failure("the image size " + std::to_string(width) + "x" + std::to_string(height) +
                               " is not drawable");
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return Result::Failure("the pixel count does not match the image size");
    constexpr uint32_t kHeadersSize = 14 + 40;
    const uint32_t imageSize = static_cast<uint32_t>(pixels.size() * 4);
    std::vector<uint8_t> out;
    out.reserve(kHeadersSize + imageSize);
    out.insert(out.end(), {'B', 'M'});
    AppendLe(out, kHeadersSize + imageSize, 4);
    AppendLe(out, 0, 4);
    AppendLe(out, kHeadersSize, 4);
    AppendLe(out, 40, 4);
    AppendLe(out, static_cast<uint32_t>(width), 4);
    AppendLe(out, static_cast<uint32_t>(-height), 4);  // negative: rows run top-down
    AppendLe(out, 1, 2);
    AppendLe(out, 32, 2);
    AppendLe(out, 0, 4);  // no compression
    AppendLe(out, imageSize, 4);
    AppendLe(out, 2835, 4);  // 72 dpi
    AppendLe(out, 2835, 4);
    AppendLe(out, 0, 4);
    AppendLe(out, 0, 4);
    for (uint32_t pixel : pixels)
        AppendLe(out, pixel & 0x00FFFFFF, 4);
    return Result::Success(std::move(out));
}

}  // namespace HostTool
