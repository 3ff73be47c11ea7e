/*
 * Defines the identifiers that the ARA interface classes only declare.
 */
#include "sdk/ara/ara_interfaces.h"

namespace ARA {

DEF_CLASS_IID(IMainFactory)
DEF_CLASS_IID(IPlugInEntryPoint)
DEF_CLASS_IID(IPlugInEntryPoint2)

}  // namespace ARA
