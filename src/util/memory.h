#pragma once
// Guarded block copies and clears on top of the IPP primitives. A count of 0 does nothing, and
// so do null pointers. Counts of 2^31 and more do not fit the primitives' int length: they are
// refused as a whole (nothing is copied or cleared) rather than cut to a wrong length.
#include <cstddef>

namespace Util {

void CopyBytes(size_t count, const void* source, void* destination);
void CopyFloats(size_t count, const float* source, float* destination);
void ZeroBytes(size_t count, void* destination);
void ZeroFloats(size_t count, float* destination);

}  // namespace Util
