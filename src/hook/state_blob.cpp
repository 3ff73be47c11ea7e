#include "hook/state_blob.h"

using namespace qvcore;

bool LegacyLayoutIdAccepted(const CoreDescription& description, uint32_t layoutId)
{
    const std::string_view marker = description.legacyStateText();
    if (marker.empty() || marker.front() != 'A')
        return false;
    const uint32_t v = description.productVersion();
    const uint32_t major = v < 10000 ? (v / 1000) % 10 : (v / 10000) % 100;
    const uint32_t minor = v < 10000 ? (v / 100) % 10 : (v / 100) % 100;
    const uint32_t patch = v < 10000 ? (v / 10) % 10 : v % 100;
    return major == 9 && minor == 0 && patch < 2 && (layoutId == 9000 || layoutId == 9010);
}

StateHandOver ClassifyStateBlob(const CoreDescription& description, const uint8_t* blob, size_t size)
{
    if (size < kStateBlobHeaderSize)
        return StateHandOver::TooShort;
    const StateBlobHeader header = ReadStateBlobHeader(blob);
    const bool knownLayout =
        header.layoutId == description.stateLayoutId() || LegacyLayoutIdAccepted(description, header.layoutId);
    const bool current = knownLayout && header.layoutVersion == description.stateLayoutVersion() &&
                         header.payloadSize == size - kStateBlobHeaderSize;
    if (!current)
        return StateHandOver::Raw;
    return size == kStateBlobHeaderSize ? StateHandOver::Empty : StateHandOver::Payload;
}
