#pragma once
// The component's VST 3 parameters: the core's parameters in the core's numbering, then, for
// instruments and MIDI effects, the MIDI controller proxies. A parameter identifier is an index
// into the table. Built once; afterwards only the in-gesture marks change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/core_description.h"
#include "qvcore/parameter_records.h"
#include "vst3/component/core_request.h"
#include "vst3/component/parameter_entry.h"
#include "vst3/component/value_conversion.h"

struct ParameterTableOptions {
    bool controllerProxies = false;  // the plug-in is an instrument or takes MIDI
    bool logarithmicCurves = false;  // the core enables curves 15 to 22

    static ParameterTableOptions FromDescription(const qvcore::CoreDescription& description);
    bool operator==(const ParameterTableOptions& other) const
    {
        return controllerProxies == other.controllerProxies && logarithmicCurves == other.logarithmicCurves;
    }
};

// What a table is made of that depends only on the core's answer and the options: the entries,
// the index map and the bypass. Never changed once built, so instances may share one.
struct ParameterLayout {
    struct IndexMapSlot {
        int32_t entryIndex = 0;
        bool valid = false;
    };

    // Entries from the core's records, in their order (texts are terminated here).
    ParameterLayout(const std::vector<qvcore::ParameterDescription>& descriptions, ParameterTableOptions options);

    ParameterTableOptions options;
    uint32_t coreParameterCount = 0;
    std::vector<ParameterEntry> entries;
    std::vector<IndexMapSlot> indexMap;
    uint32_t bypassIndex = 0;
    bool bypassDesignated = false;

private:
    void append(ParameterEntry entry);
};

class ParameterTable {
public:
    // Entries from the core's records, in their order (texts are terminated here).
    ParameterTable(std::vector<qvcore::ParameterDescription> descriptions, ParameterTableOptions options);
    explicit ParameterTable(std::shared_ptr<const ParameterLayout> layout);
    // Asks the core for its parameter count and descriptions; a failed or negative count, or one
    // too large to hold, gives no core parameters. An answer equal to the one the last table was
    // built from shares that table's layout.
    static ParameterTable FromCore(const CoreRequest& callCore, ParameterTableOptions options);

    uint32_t size() const { return static_cast<uint32_t>(layout_->entries.size()); }
    uint32_t coreParameterCount() const { return layout_->coreParameterCount; }
    // Null outside the table.
    const ParameterEntry* entry(uint32_t index) const { return index < size() ? &layout_->entries[index] : nullptr; }
    bool isControllerProxy(uint32_t index) const { return index >= coreParameterCount() && index < size(); }
    // The entry of MIDI controller proxy n, when the table has it.
    std::optional<uint32_t> controllerProxyIndex(uint32_t n) const;
    // The entry index map by parameter id (a core index or core count + proxy number).
    std::optional<uint32_t> mappedEntryIndex(int64_t id) const;
    // The last core parameter with the bypass curve; none when no parameter has it.
    std::optional<uint32_t> bypassIndex() const;
    bool isBypass(const ParameterEntry& entry) const
    {
        return layout_->bypassDesignated && layout_->bypassIndex == entry.id;
    }

    float toNormalized(float plain, float min, float max, int32_t curve) const;
    float toPlain(float normalized, float min, float max, int32_t curve) const
    {
        return ToPlain(normalized, min, max, curve, layout_->options.logarithmicCurves);
    }
    // UTF-8 text of the entry's value at `normalized`; nothing outside the table or where the
    // entry has no text for it.
    std::optional<std::string> valueText(uint32_t index, float normalized) const;
    // The core's current value of the parameter, normalized: 1 outside the table, its default for a
    // proxy, and plain value 0 when the core does not answer.
    double currentNormalized(uint32_t index, const CoreRequest& callCore, uint32_t onUiThread) const;

    // Marks of open core edit gestures, the instance's own; the caller holds the instance lock.
    // Ignored outside.
    bool inGesture(uint32_t index) const;
    void setInGesture(uint32_t index, bool open);

private:
    std::shared_ptr<const ParameterLayout> layout_;
    std::vector<uint8_t> inGesture_;  // one per entry
};
