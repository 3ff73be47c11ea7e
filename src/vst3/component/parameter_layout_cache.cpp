#include "vst3/component/parameter_layout_cache.h"

#include <mutex>
#include <string>
#include <utility>

#include "util/mutex.h"
#include "vst3/component/parameter_description_reader.h"

using namespace qvcore;

namespace {

// A core with thousands of parameters would otherwise keep megabytes for the process's life.
constexpr size_t kLargestKeptRecordBytes = 4 << 20;

struct KeptLayout {
    Util::Mutex lock;
    std::string answer;  // what the entries were made of, field by field
    ParameterTableOptions options;
    std::shared_ptr<const ParameterLayout> layout;
    bool shared = false;  // the last answer met a kept layout
    std::vector<ParameterDescription> records;  // empty while a construction holds them
};

KeptLayout& Kept()
{
    static KeptLayout kept;
    return kept;
}

}  // namespace

std::vector<ParameterDescription> BorrowDescriptionRecords(size_t count)
{
    KeptLayout& kept = Kept();
    std::vector<ParameterDescription> records;
    {
        std::lock_guard<Util::Mutex> guard(kept.lock);
        records.swap(kept.records);
    }
    // Nothing of the last answer may reach this one: the core may leave records unfilled.
    records.clear();
    records.resize(count);
    return records;
}

void ReturnDescriptionRecords(std::vector<ParameterDescription> records)
{
    KeptLayout& kept = Kept();
    std::lock_guard<Util::Mutex> guard(kept.lock);
    const bool keepable = records.capacity() <= kLargestKeptRecordBytes / sizeof(ParameterDescription);
    if (kept.shared && keepable && records.capacity() > kept.records.capacity())
        kept.records.swap(records);
}

std::shared_ptr<const ParameterLayout> SharedParameterLayout(const std::vector<ParameterDescription>& descriptions,
                                                             ParameterTableOptions options)
{
    std::string answer;
    for (const ParameterDescription& description : descriptions)
        AppendReadFields(description, answer);
    KeptLayout& kept = Kept();
    std::lock_guard<Util::Mutex> guard(kept.lock);
    kept.shared = kept.layout && kept.options == options && kept.answer == answer;
    if (kept.shared)
        return kept.layout;
    auto layout = std::make_shared<const ParameterLayout>(descriptions, options);
    kept.answer = std::move(answer);
    kept.options = options;
    kept.layout = layout;
    return layout;
}
