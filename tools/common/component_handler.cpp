#include "component_handler.h"

namespace HostTool {

IMPLEMENT_FUNKNOWN_METHODS(ComponentHandler, Steinberg::Vst::IComponentHandler,
                           Steinberg::Vst::IComponentHandler::iid)

}  // namespace HostTool
