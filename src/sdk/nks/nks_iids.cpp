#include "sdk/nks/nks_interfaces.h"

namespace nks {

DEF_CLASS_IID(INKS1Plugin)

}  // namespace nks
