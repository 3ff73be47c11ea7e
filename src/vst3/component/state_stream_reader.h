#pragma once
// Which of the bytes left in a restored component state go to the hook: the stream's own blob as
// it stands, or the blob held in a bank saved by a VST 2 build of the plug-in (fxb, optionally
// behind a VstW wrapper). Works on bytes already read from the stream; free of Win32 and the SDK.
#include <cstddef>
#include <cstdint>
#include <optional>

// A stretch of the remaining stream bytes, counted from the first of them.
struct StateByteRange {
    size_t offset;
    size_t size;
};

// `remaining` holds the `size` bytes from the stream position to its end. A stream that is not a
// readable VST 2 bank is handed on whole; a bank that names no usable blob gives nothing.
std::optional<StateByteRange> SelectStateBytes(const uint8_t* remaining, size_t size);
