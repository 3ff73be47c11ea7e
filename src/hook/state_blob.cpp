#include "hook/state_blob.h"

#include "qvcore/product_version.h"

using namespace qvcore;

bool LegacyLayoutIdAccepted(const CoreDescription& description, uint32_t layoutId)
{
    const std::string_view marker = description.legacyStateText();
    if (marker.empty() || marker.front() != 'A')
        return false;
    const ProductVersionParts version = SplitProductVersion(description.productVersion());
    return version.major == 9 && version.minor == 0 && version.patch < 2 && (layoutId == 9000 || layoutId == 9010);
}

StateHandOver ClassifyStateBlob(const CoreDescription& description, const uint8_t* blob, size_t size)
{
    // Must come first: reading the header needs that many bytes, and the size subtraction below
    // would wrap on a shorter blob.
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
