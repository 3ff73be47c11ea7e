#include "vst3/component/parameter_table.h"

#include <new>
#include <utility>

#include "vst3/component/controller_proxy.h"
#include "vst3/component/parameter_description_reader.h"
#include "vst3/component/parameter_layout_cache.h"
#include "vst3/component/value_conversion.h"
#include "vst3/component/value_text.h"

using namespace qvcore;

namespace {

constexpr uint32_t kConstructionArg = 1;

// Far more parameters than any product has. A larger count is a broken answer, like a negative
// one: its description records alone would take tens of gigabytes, and reserving and zeroing
// them stalls the host for many seconds before it fails or exhausts memory.
constexpr int32_t kMaxCoreParameterCount = 1 << 16;

uint32_t AskParameterCount(const CoreRequest& callCore)
{
    // Zeroed first, so a core that reports success without writing a count yields no parameters.
    ParameterCountRecord record{};
    if (callCore(CoreOpcode::GetParameterCount, kConstructionArg, &record) != 0 || record.count < 0 ||
        record.count > kMaxCoreParameterCount)
        return 0;
    return static_cast<uint32_t>(record.count);
}

}  // namespace

ParameterTableOptions ParameterTableOptions::FromDescription(const CoreDescription& description)
{
    return {description.isInstrument() || description.effectTakesMidi(), description.logarithmicCurves()};
}

ParameterLayout::ParameterLayout(const std::vector<ParameterDescription>& descriptions, ParameterTableOptions options)
    : options(options), coreParameterCount(static_cast<uint32_t>(descriptions.size()))
{
    entries.reserve(descriptions.size() + kControllerProxyCount);
    indexMap.reserve(descriptions.size() + kControllerProxyCount);
    for (uint32_t i = 0; i < coreParameterCount; ++i) {
        // The core's records stay as it wrote them: one whose texts fill their fields to the last
        // byte is read from a copy with the terminators forced.
        const ParameterDescription* record = &descriptions[i];
        ParameterDescription terminated;
        if (!TextTerminatorsInPlace(*record)) {
            terminated = *record;
            ForceTextTerminators(terminated);
            record = &terminated;
        }
        const ParameterDescription& description = *record;
        if (description.curve == ParameterCurve::Bypass) {
            bypassIndex = i;
            bypassDesignated = true;
        }
        append(EntryFromDescription(description, i));
    }
    if (options.controllerProxies)
        for (uint32_t n = 0; n < kControllerProxyCount; ++n)
            append(ControllerProxyEntry(n, coreParameterCount));
}

void ParameterLayout::append(ParameterEntry entry)
{
    const uint32_t index = static_cast<uint32_t>(entries.size());
    if (indexMap.size() <= entry.id)
        indexMap.resize(static_cast<size_t>(entry.id) + 1);
    indexMap[entry.id] = {static_cast<int32_t>(index), true};
    entries.push_back(std::move(entry));
}

ParameterTable::ParameterTable(std::vector<ParameterDescription> descriptions, ParameterTableOptions options)
    : ParameterTable(std::make_shared<const ParameterLayout>(std::move(descriptions), options))
{
}

ParameterTable::ParameterTable(std::shared_ptr<const ParameterLayout> layout)
    : layout_(std::move(layout)), inGesture_(layout_->entries.size(), 0)
{
}

ParameterTable ParameterTable::FromCore(const CoreRequest& callCore, ParameterTableOptions options)
{
    std::vector<ParameterDescription> descriptions;
    const uint32_t count = AskParameterCount(callCore);
    if (count > 0) {
        try {
            descriptions = BorrowDescriptionRecords(count);
        } catch (const std::bad_alloc&) {
            descriptions.clear();
        }
    }
    if (!descriptions.empty()) {
        ParameterDescriptionsRecord record{};
        record.count = static_cast<int32_t>(descriptions.size());
        record.descriptions = descriptions.data();
        callCore(CoreOpcode::GetParameterDescriptions, kConstructionArg, &record);
    }
    ParameterTable table(SharedParameterLayout(descriptions, options));
    ReturnDescriptionRecords(std::move(descriptions));
    return table;
}

std::optional<uint32_t> ParameterTable::controllerProxyIndex(uint32_t n) const
{
    if (n >= kControllerProxyCount)
        return std::nullopt;
    const uint64_t index = static_cast<uint64_t>(coreParameterCount()) + n;
    if (index >= size())
        return std::nullopt;
    return static_cast<uint32_t>(index);
}

std::optional<uint32_t> ParameterTable::mappedEntryIndex(int64_t id) const
{
    const std::vector<ParameterLayout::IndexMapSlot>& indexMap = layout_->indexMap;
    if (id < 0 || static_cast<uint64_t>(id) >= indexMap.size())
        return std::nullopt;
    const ParameterLayout::IndexMapSlot& slot = indexMap[static_cast<size_t>(id)];
    if (!slot.valid || slot.entryIndex < 0 || static_cast<uint32_t>(slot.entryIndex) >= size())
        return std::nullopt;
    return static_cast<uint32_t>(slot.entryIndex);
}

std::optional<uint32_t> ParameterTable::bypassIndex() const
{
    if (!layout_->bypassDesignated)
        return std::nullopt;
    return layout_->bypassIndex;
}

float ParameterTable::toNormalized(float plain, float min, float max, int32_t curve) const
{
    return ToNormalized(plain, min, max, curve, layout_->options.logarithmicCurves);
}

std::optional<std::string> ParameterTable::valueText(uint32_t index, float normalized) const
{
    const ParameterEntry* parameter = entry(index);
    if (!parameter)
        return std::nullopt;
    return ValueText(*parameter, toPlain(normalized, parameter->min, parameter->max, parameter->curve));
}

double ParameterTable::currentNormalized(uint32_t index, const CoreRequest& callCore, uint32_t onUiThread) const
{
    const ParameterEntry* parameter = entry(index);
    if (!parameter)
        return 1.0;
    // A proxy reads back its default, the value a host's reset sends.
    if (isControllerProxy(index))
        return toNormalized(parameter->defaultValue, parameter->min, parameter->max, parameter->curve);
    ParameterValueRecord record{static_cast<int32_t>(parameter->id), 0.0f};
    const float plain = callCore(CoreOpcode::GetParameterValue, onUiThread, &record) == 0 ? record.value : 0.0f;
    return toNormalized(plain, parameter->min, parameter->max, parameter->curve);
}

bool ParameterTable::inGesture(uint32_t index) const { return index < inGesture_.size() && inGesture_[index] != 0; }

void ParameterTable::setInGesture(uint32_t index, bool open)
{
    if (index < inGesture_.size())
        inGesture_[index] = open ? 1 : 0;
}
