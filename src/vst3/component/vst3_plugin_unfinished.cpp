// TEMPORARY while the component is assembled: each engineer moves the bodies of their part into
// its own file and deletes them here. This file must be gone before the work is done.
#include "vst3/component/vst3_plugin.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

