#pragma once
// The named system mutex each component instance creates and holds for its life.
#include <memory>

#include "qvcore/core_description.h"

// Null when the mutex could not be created; nothing depends on it.
std::shared_ptr<void> CreateInstanceMutex(const qvcore::CoreDescription& description);
