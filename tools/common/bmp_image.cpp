#include "bmp_image.h"

#include <utility>

#include "byte_order.h"
#include "picture_size.h"

namespace HostTool {

Parsed<std::vector<uint8_t>> EncodeBmp(int width, int height, const std::vector<uint32_t>& pixels)
{
    using Result = Parsed<std::vector<uint8_t>>;
    if (std::string problem = PictureSizeProblem(width, height, pixels.size()); !problem.empty())
        return Result::Failure(std::move(problem));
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
