#pragma once
// An exception must never leave through an interface into the host, which cannot catch it:
// every entry point ends in a catch-all that answers failure instead.
#include "pluginterfaces/base/funknown.h"

// The answer for the exception being handled: kOutOfMemory for a failed allocation,
// kInternalError for anything else. Called only inside a catch block.
Steinberg::tresult FailureForCurrentException() noexcept;
