#pragma once
// The named system mutex that exists while any component instance of the product lives.
#include <memory>

#include "qvcore/core_description.h"

// The instance's hold on the mutex; null when it could not be created (nothing depends on it).
// Instances alive at the same time share one handle: for a mutex that exists already the
// system ignores the initial-owner request, so a handle per instance would only cost each
// instance a creation and a close in the system. The mutex goes with its last holder.
std::shared_ptr<void> CreateInstanceMutex(const qvcore::CoreDescription& description);
