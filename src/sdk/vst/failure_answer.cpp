/*
 * Rethrows the exception being handled in order to sort it by type into a result code.
 */
#include "sdk/vst/failure_answer.h"

#include <new>

Steinberg::tresult FailureForCurrentException() noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return Steinberg::kOutOfMemory;
    } catch (...) {
        return Steinberg::kInternalError;
    }
}
