#pragma once
// The core called as the module calls it: describe requests, and instances opened with a
// stand-in for the hook that answers the core's calls back.
#include <cstdint>
#include <string>

#include "qvcore/core_callback.h"
#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"

namespace HostTool {

struct CoreConnection {
    qvcore::CoreCallbackFn callback;
    std::string corePath;
    std::string coreConfig;
    std::string shortName;

    // The core's answer; description is zero-filled first.
    int32_t describe(qvcore::PluginFormat format, qvcore::CoreDescription& description) const;
};

class CoreInstanceSession {
public:
    // Opens an instance and initializes it.
    CoreInstanceSession(const CoreConnection& core, float sampleRate, int32_t channelFormat);
    // Terminates and closes it.
    ~CoreInstanceSession();
    CoreInstanceSession(const CoreInstanceSession&) = delete;
    CoreInstanceSession& operator=(const CoreInstanceSession&) = delete;

    void* handle() const { return handle_; }
    int32_t call(qvcore::CoreOpcode opcode, uint32_t arg, void* data) const;

private:
    const CoreConnection& core_;
    void* handle_ = nullptr;
};

}  // namespace HostTool
