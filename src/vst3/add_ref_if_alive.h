#pragma once
// A reference to an object found through a list that does not own it: taken only while the
// object's count is above zero, because an object whose last reference is gone is being
// destroyed, even while it has not yet left the list.
#include "pluginterfaces/base/ftypes.h"

// count is the object's own reference count, which its addRef and release change atomically.
inline bool AddRefIfAlive(Steinberg::int32& count)
{
    Steinberg::int32 seen = __atomic_load_n(&count, __ATOMIC_ACQUIRE);
    while (seen > 0) {
        if (__atomic_compare_exchange_n(&count, &seen, seen + 1, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return true;
    }
    return false;
}
