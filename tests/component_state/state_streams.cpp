/*
 * Fills a memory stream for a test and overrides single calls, to cap what one write takes or to
 * run a step before the first read.
 */
#include "state_streams.h"

#include <algorithm>

using namespace Steinberg;

BytesStream::BytesStream(const std::vector<uint8_t>& bytes)
{
    if (!bytes.empty()) {
        int32 written = 0;
        MemoryStream::write(const_cast<uint8_t*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
        seek(0, kIBSeekSet, nullptr);
    }
}

std::vector<uint8_t> BytesStream::bytes()
{
    const auto* first = reinterpret_cast<const uint8_t*>(getData());
    return std::vector<uint8_t>(first, first + getSize());
}

tresult PLUGIN_API ShortWritingStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    return MemoryStream::write(buffer, std::min(numBytes, limit_), numBytesWritten);
}

tresult PLUGIN_API ObservedStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (onFirstRead_) {
        // Emptied before it runs, so later reads, even one made from within the step, go straight
        // to the memory stream.
        const std::function<void()> step = std::move(onFirstRead_);
        onFirstRead_ = nullptr;
        step();
    }
    return MemoryStream::read(buffer, numBytes, numBytesRead);
}
