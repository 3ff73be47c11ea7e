#pragma once
// Streams a host hands the component for its state: the SDK's memory stream, one that takes only
// part of what is written, and one that runs a test step on its first read.
#include <cstdint>
#include <functional>
#include <vector>

#include "public.sdk/source/common/memorystream.h"

// A memory stream holding bytes, positioned at its start.
class BytesStream : public Steinberg::MemoryStream {
public:
    explicit BytesStream(const std::vector<uint8_t>& bytes = {});
    std::vector<uint8_t> bytes();
};

class ShortWritingStream : public BytesStream {
public:
    explicit ShortWritingStream(Steinberg::int32 limit) : limit_(limit) {}
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten)
        SMTG_OVERRIDE;

private:
    Steinberg::int32 limit_;
};

class ObservedStream : public BytesStream {
public:
    ObservedStream(const std::vector<uint8_t>& bytes, std::function<void()> onFirstRead)
        : BytesStream(bytes), onFirstRead_(std::move(onFirstRead))
    {
    }
    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead)
        SMTG_OVERRIDE;

private:
    std::function<void()> onFirstRead_;
};
