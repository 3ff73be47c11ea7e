/*
 * Implements the copy and zero calls over two templates that check pointers first, then lengths,
 * and then work on bytes.
 */
#include "sdk/ipp/ipp_primitives.h"

#include <cstring>

namespace {

// memmove: in-place audio processing may hand over overlapping blocks.
template <typename T>
IppStatus CopyElements(const T* source, T* destination, int length)
{
    // Null wins over a bad length: a null source with length 0 gives ippStsNullPtrErr.
    if (!source || !destination)
        return ippStsNullPtrErr;
    if (length <= 0)
        return ippStsSizeErr;
    // The length counts elements, so 256 floats move 1024 bytes; it is widened before multiplying
    // so that the product cannot overflow int.
    std::memmove(destination, source, static_cast<size_t>(length) * sizeof(T));
    return ippStsNoErr;
}

template <typename T>
IppStatus ZeroElements(T* destination, int length)
{
    if (!destination)
        return ippStsNullPtrErr;
    if (length <= 0)
        return ippStsSizeErr;
    std::memset(destination, 0, static_cast<size_t>(length) * sizeof(T));
    return ippStsNoErr;
}

}  // namespace

extern "C" {

IppStatus ippsCopy_8u(const Ipp8u* pSrc, Ipp8u* pDst, int len) { return CopyElements(pSrc, pDst, len); }

IppStatus ippsZero_8u(Ipp8u* pDst, int len) { return ZeroElements(pDst, len); }

IppStatus ippsCopy_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len) { return CopyElements(pSrc, pDst, len); }

IppStatus ippsZero_32f(Ipp32f* pDst, int len) { return ZeroElements(pDst, len); }

}
