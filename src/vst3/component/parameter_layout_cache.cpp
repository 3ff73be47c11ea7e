#include "vst3/component/parameter_layout_cache.h"

#include <mutex>
#include <string>
#include <utility>

#include "util/mutex.h"
#include "vst3/component/parameter_description_reader.h"

using namespace qvcore;

namespace {

struct KeptLayout {
    Util::Mutex lock;
    std::string answer;  // what the entries were made of, field by field
    ParameterTableOptions options;
    std::shared_ptr<const ParameterLayout> layout;
};

KeptLayout& Kept()
{
    static KeptLayout kept;
    return kept;
}

}  // namespace

std::shared_ptr<const ParameterLayout> SharedParameterLayout(std::vector<ParameterDescription> descriptions,
                                                             ParameterTableOptions options)
{
    std::string answer;
    for (const ParameterDescription& description : descriptions)
        AppendReadFields(description, answer);
    KeptLayout& kept = Kept();
    std::lock_guard<Util::Mutex> guard(kept.lock);
    if (kept.layout && kept.options == options && kept.answer == answer)
        return kept.layout;
    auto layout = std::make_shared<const ParameterLayout>(std::move(descriptions), options);
    kept.answer = std::move(answer);
    kept.options = options;
    kept.layout = layout;
    return layout;
}
