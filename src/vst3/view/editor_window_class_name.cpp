#include "vst3/view/editor_window_class_name.h"

#include "qvcore/core_opcodes.h"
#include "util/number_format.h"
#include "util/text.h"

using namespace qvcore;

std::string EditorWindowClassName(const CachedCoreDescription& product, const void* moduleMarker)
{
    std::string name = "Qv_%1_v%2_f%3_Window.%4";
    name = Util::Arg(name, product.isValid() ? std::string(product.description.productName()) : "Unknown");
    name = Util::Arg(name, Util::ToString(product.isValid() ? product.description.productVersion() : 0u));
    name = Util::Arg(name, Util::ToString(static_cast<int32_t>(PluginFormat::Vst3)));
    return Util::Arg(name, Util::ToString(moduleMarker));
}
