/*
 * Turns a ParameterSet into bytes and back. EncodeState() writes the header and then the values in
 * index order, so a parameter's position is its only identity in a saved state. DecodeState()
 * checks the whole header before it changes a parameter, which lets DecodeRawState() try one
 * reading of the bytes and then another.
 */
#include "state_codec.h"

#include <cstring>

#include "qvcore/kit/state_blob_header.h"

using namespace qvcore;

namespace {

uint32_t uint32At(const uint8_t* bytes)
{
    // Each byte is widened before its shift, as a plain uint8_t would become a signed int and
    // could overflow at 24 bits. Reading bytewise also works at any alignment and byte order.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void putUint32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

float floatAt(const uint8_t* bytes)
{
    const uint32_t bits = uint32At(bytes);
    float value;
    // Copying the bits reinterprets them as a float without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// Four parameters take 12 + 4 * 4 = 28 bytes.
size_t EncodedStateSize(const ParameterSet& parameters)
{
    return kStateHeaderSize + 4 * static_cast<size_t>(parameters.count());
}

std::vector<uint8_t> EncodeState(uint32_t magic, const ParameterSet& parameters)
{
    std::vector<uint8_t> out;
    out.reserve(EncodedStateSize(parameters));
    putUint32(out, magic);
    putUint32(out, kStateFormatVersion);
    putUint32(out, static_cast<uint32_t>(parameters.count()));
    for (int32_t index = 0; index < parameters.count(); ++index) {
        uint32_t bits;
        const float value = parameters.value(index);
        std::memcpy(&bits, &value, sizeof bits);
        putUint32(out, bits);
    }
    return out;
}

bool DecodeState(uint32_t magic, const uint8_t* bytes, size_t size, ParameterSet& parameters)
{
    if (bytes == nullptr || size < kStateHeaderSize)
        return false;
    if (uint32At(bytes) != magic || uint32At(bytes + 4) != kStateFormatVersion)
        return false;
    const uint64_t valueCount = uint32At(bytes + 8);
    // The size check above keeps this subtraction from wrapping, and the 64-bit count keeps the
    // product from overflowing.
    if (size - kStateHeaderSize != valueCount * 4)
        return false;
    // Comes after the last check, so a refused state changes nothing, and before the loop, so
    // parameters without a saved value end at their defaults.
    parameters.resetToDefaults();
    const uint64_t known = valueCount < static_cast<uint64_t>(parameters.count()) ? valueCount : parameters.count();
    // setValue() clamps what was saved, and a saved NaN leaves the default in place.
    for (uint64_t index = 0; index < known; ++index)
        parameters.setValue(static_cast<int32_t>(index), floatAt(bytes + kStateHeaderSize + 4 * index));
    return true;
}

bool DecodeRawState(uint32_t magic, uint32_t layoutId, uint32_t layoutVersion, const uint8_t* bytes, size_t size,
                    ParameterSet& parameters)
{
    const std::optional<StateBlobHeader> header = StateBlobHeaderOf(bytes, size);
    if (header && header->layoutId == layoutId) {
        // Returns at once, without trying the bytes as a bare payload.
        if (header->layoutVersion > layoutVersion)
            return false;
        if (DecodeState(magic, bytes + kStateBlobHeaderSize, header->payloadSize, parameters))
            return true;
    }
    return DecodeState(magic, bytes, size, parameters);
}
