/*
 * Reads parameter descriptions straight from the core that is already loaded, bypassing the
 * module, and words a line for each one that ParameterProblem objects to. The core has to describe
 * its product first, because that gives the channel format used to open an instance. The instance
 * then gives the count, and the count sizes the array for the descriptions. A failure before that
 * array is made yields an empty list.
 */
#include "core_parameter_faults.h"

#include "core_library.h"
#include "core_session.h"
#include "parameter_check.h"
#include "qvcore/parameter_records.h"

using namespace qvcore;

namespace HostTool {
namespace {

// Past this a count is the core's fault, which check-core reports; scan does not read on.
constexpr int32_t kMostParameters = 100000;

}  // namespace

std::vector<std::string> LoadedCoreParameterFaults()
{
    const std::optional<LoadedCore> loaded = FindLoadedCore();
    if (!loaded)
        return {};
    const CoreConnection core{loaded->callback, loaded->path, "", ""};
    CoreDescription product;
    if (core.describe(PluginFormat::Vst3, product) != 0)
        return {};
    const CoreInstanceSession instance(core, 48000.0f, product.defaultChannelFormat());
    ParameterCountRecord count{};
    if (instance.handle() == nullptr || instance.call(CoreOpcode::GetParameterCount, 1, &count) != 0 || count.count <= 0 ||
        count.count > kMostParameters)
        return {};
    std::vector<ParameterDescription> parameters(static_cast<size_t>(count.count));
    // The request holds a bare pointer into parameters, so the vector must already have
    // count.count elements here and must not be resized before the call.
    ParameterDescriptionsRecord request{count.count, {}, parameters.data()};
    instance.call(CoreOpcode::GetParameterDescriptions, 1, &request);
    std::vector<std::string> faults;
    for (int32_t index = 0; index < count.count; ++index)
        if (const std::optional<std::string> problem = ParameterProblem(parameters[index]))
            faults.push_back("parameter " + std::to_string(index) + " \"" + ParameterName(parameters[index]) +
                             "\": " + *problem);
    return faults;
}

}  // namespace HostTool
