/*
 * Moves whole files between disk and memory in binary mode, so no byte is translated, and turns
 * each failure into a message that quotes the path as the caller gave it.
 */
#include "file_bytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "device_names.h"

namespace HostTool {

Parsed<std::vector<uint8_t>> ReadFileBytes(const std::string& path)
{
    using Result = Parsed<std::vector<uint8_t>>;
    const std::filesystem::path native = std::filesystem::u8path(path);
    std::error_code error;
    // Some platforms open a folder and fail only on reading, so folders are told apart first. The
    // overload with an error code does not throw; a missing path goes on to the open below.
    if (std::filesystem::is_directory(native, error))
        return Result::Failure("'" + path + "' is a folder, not a file");
    std::ifstream file(native, std::ios::binary);
    if (!file)
        return Result::Failure("cannot open '" + path + "'");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return Result::Failure("cannot read '" + path + "'");
    return Result::Success(std::move(bytes));
}

std::string WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (const std::optional<std::string> device = DeviceNameProblem(path))
        return *device;
    std::ofstream file(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    if (!file)
        return "cannot create '" + path + "'";
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only now; hence the test comes after it.
    file.close();
    if (!file)
        return "cannot write '" + path + "'";
    return "";
}

}  // namespace HostTool
