#pragma once
// What both picture writers refuse: sizes no viewer draws and pixel arrays of another size.
#include <cstddef>
#include <string>

namespace HostTool {

// Why width x height pixels cannot be written as a picture, or empty when they can.
inline std::string PictureSizeProblem(int width, int height, size_t pixelCount)
{
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return "the image size " + std::to_string(width) + "x" + std::to_string(height) + " is not drawable";
    if (pixelCount != static_cast<size_t>(width) * static_cast<size_t>(height))
        return "the pixel count does not match the image size";
    return std::string();
}

}  // namespace HostTool
