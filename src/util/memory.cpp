/*
 * Passes each block to an IPP primitive once its count is known to fit; the primitives' status is
 * dropped, so callers learn nothing of a refused call.
 */
#include "util/memory.h"

#include "sdk/ipp/ipp_primitives.h"

#include <climits>

namespace Util {

namespace {

bool FitsPrimitive(size_t count) { return count != 0 && count <= static_cast<size_t>(INT_MAX); }

}  // namespace

void CopyBytes(size_t count, const void* source, void* destination)
{
    if (FitsPrimitive(count))
        ippsCopy_8u(static_cast<const Ipp8u*>(source), static_cast<Ipp8u*>(destination), static_cast<int>(count));
}

// The count is in floats, not bytes: 256 moves 1024 bytes, and the limit is INT_MAX elements.
void CopyFloats(size_t count, const float* source, float* destination)
{
    if (FitsPrimitive(count))
        ippsCopy_32f(source, destination, static_cast<int>(count));
}

void ZeroBytes(size_t count, void* destination)
{
    if (FitsPrimitive(count))
        ippsZero_8u(static_cast<Ipp8u*>(destination), static_cast<int>(count));
}

void ZeroFloats(size_t count, float* destination)
{
    if (FitsPrimitive(count))
        ippsZero_32f(destination, static_cast<int>(count));
}

}  // namespace Util
