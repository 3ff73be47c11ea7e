#pragma once
// The component's VST 3 parameters: the core's parameters in the core's numbering, then, for
// instruments and MIDI effects, the MIDI controller proxies. A parameter identifier is an index
// into the table. Built once; afterwards only the in-gesture marks change.
#include <cstdint>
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
};

class ParameterTable {
public:
    // Entries from the core's records, in their order (texts are terminated here).
    ParameterTable(std::vector<qvcore::ParameterDescription> descriptions, ParameterTableOptions options);
    // Asks the core for its parameter count and descriptions; a failed or negative count, or one
    // too large to hold, gives no core parameters.
    static ParameterTable FromCore(const CoreRequest& callCore, ParameterTableOptions options);

    uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }
    uint32_t coreParameterCount() const { return coreParameterCount_; }
    // Null outside the table.
    const ParameterEntry* entry(uint32_t index) const { return index < size() ? &entries_[index] : nullptr; }
    bool isControllerProxy(uint32_t index) const { return index >= coreParameterCount_ && index < size(); }
    // The entry of MIDI controller proxy n, when the table has it.
    std::optional<uint32_t> controllerProxyIndex(uint32_t n) const;
    // The entry index map by parameter id (a core index or core count + proxy number).
    std::optional<uint32_t> mappedEntryIndex(int64_t id) const;
    // The last core parameter with the bypass curve; none when no parameter has it.
    std::optional<uint32_t> bypassIndex() const;
    bool isBypass(const ParameterEntry& entry) const { return bypassDesignated_ && bypassIndex_ == entry.id; }

    float toNormalized(float plain, float min, float max, int32_t curve) const;
    float toPlain(float normalized, float min, float max, int32_t curve) const
    {
        return ToPlain(normalized, min, max, curve, options_.logarithmicCurves);
    }
    // UTF-8 text of the entry's value at `normalized`; nothing outside the table or where the
    // entry has no text for it.
    std::optional<std::string> valueText(uint32_t index, float normalized) const;
    // The core's current value of the parameter, normalized: 1 outside the table, 0 for a proxy,
    // and plain value 0 when the core does not answer.
    double currentNormalized(uint32_t index, const CoreRequest& callCore, uint32_t onUiThread) const;

    // Marks of open core edit gestures; the caller holds the instance lock. Ignored outside.
    bool inGesture(uint32_t index) const;
    void setInGesture(uint32_t index, bool open);

private:
    struct IndexMapSlot {
        int32_t entryIndex = 0;
        bool valid = false;
    };

    void append(ParameterEntry entry);

    ParameterTableOptions options_;
    uint32_t coreParameterCount_ = 0;
    std::vector<ParameterEntry> entries_;
    std::vector<IndexMapSlot> indexMap_;
    uint32_t bypassIndex_ = 0;
    bool bypassDesignated_ = false;
};
