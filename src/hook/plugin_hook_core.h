#pragma once
// What a hook instance takes from the shared core handle, without the Win32 types behind it.
#include <memory>
#include <string_view>

#include "qvcore/core_callback.h"

class HmoduleWithLoadedCore;

struct CoreLink {
    std::shared_ptr<const HmoduleWithLoadedCore> handle;  // null when no core could be loaded
    qvcore::CoreCallbackFn callback = nullptr;
    std::string_view corePath;    // owned by handle
    std::string_view hookConfig;  // owned by handle
};

CoreLink ObtainCoreLink();
