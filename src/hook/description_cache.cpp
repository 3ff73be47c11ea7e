#include "hook/description_cache.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "hook/core_loader.h"
#include "hook/hook_config.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/text_field.h"
#include "hook/short_name.h"
#include "util/mutex.h"

using namespace qvcore;

namespace {

// Asks the core; the handle is held only for this request, so a core no instance uses is
// released right after it.
void Describe(int32_t formatCode, CachedCoreDescription& entry)
{
    const CoreHandle core = ObtainCoreHandle();
    if (!core)
        return;
    const std::optional<std::string> coreConfig = ExtractCoreConfigShowingErrors(core->hookConfig());
    if (!coreConfig)
        return;
    auto request = std::make_unique<DescribeRequest>();
    std::memset(request.get(), 0, sizeof *request);
    CopyTextField(request->coreConfig, *coreConfig);
    CopyTextField(request->shortName, ShortName().value_or(std::string()));
    request->formatCode = formatCode;
    request->description = &entry.description;
    const int32_t answer = core->callback()(kHookMagic, static_cast<int32_t>(CoreOpcode::Describe), 1, nullptr,
                                            request.get());
    // A refused description carries nothing meaningful, whatever the core left in the buffer.
    if (answer != 0)
        std::memset(&entry.description, 0, sizeof entry.description);
    entry.valid = answer == 0 ? 1 : 0;
}

}  // namespace

const CachedCoreDescription& DescribeCore(int32_t formatCode)
{
    static Util::Mutex lock;
    static std::map<int32_t, std::unique_ptr<CachedCoreDescription>> entries;

    std::lock_guard<Util::Mutex> guard(lock);
    auto found = entries.find(formatCode);
    if (found != entries.end())
        return *found->second;
    auto entry = std::make_unique<CachedCoreDescription>();
    std::memset(entry.get(), 0, sizeof *entry);
    Describe(formatCode, *entry);
    return *entries.emplace(formatCode, std::move(entry)).first->second;
}
