// Where parameter changes and MIDI go: host changes to the core or, for the MIDI controller
// proxies, into MIDI; host events into the block's MIDI; the core's edit gestures and
// latency changes to the host through the controller's component handler.
#include <algorithm>
#include <mutex>
#include <optional>

#include "vst3/component/midi_words.h"
#include "vst3/component/vst3_plugin.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Controller events taken from their queue per bulk dequeue.
constexpr size_t kControllerEventChunk = 64;
// Host events translated per room made in the block's MIDI: a host that claims more events than
// it delivers makes the MIDI grow by what it delivers, not by what it claims.
constexpr int32 kHostEventChunk = 64;
// No host event has this type.
constexpr uint16 kUnwrittenEventType = 0xFFFF;

// The offset itself when it lies in 0..lastOffset (one unsigned comparison), else the nearer end.
inline uint32_t OffsetInside(int32 offset, uint32_t lastOffset)
{
    const uint32_t unsignedOffset = static_cast<uint32_t>(offset);
    if (unsignedOffset <= lastOffset)
        return unsignedOffset;
    return offset < 0 ? 0 : lastOffset;
}

}  // namespace

void VST3Plugin::applyParameterChanges(IParameterChanges& changes, uint32_t uiThread)
{
    const int32 count = changes.getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes.getParameterData(i);
        if (!queue)
            continue;
        // Where the block leaves the parameter is all the core needs: its last point.
        const int32 last = queue->getPointCount() - 1;
        int32 sampleOffset = 0;
        ParamValue value = 0.0;
        if (last >= 0 && queue->getPoint(last, sampleOffset, value) == kResultOk)
            setParameterFromHost(queue->getParameterId(), value, uiThread);
    }
}

void VST3Plugin::applyParameterChanges(IParameterChanges& changes, uint32_t uiThread, const OffsetRange& range)
{
    const int32 count = changes.getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes.getParameterData(i);
        if (!queue)
            continue;
        // Only where the range leaves the parameter matters to the core: its last point in it.
        for (int32 point = queue->getPointCount() - 1; point >= 0; --point) {
            int32 sampleOffset = 0;
            ParamValue value = 0.0;
            if (queue->getPoint(point, sampleOffset, value) != kResultOk)
                break;
            if (sampleOffset > range.last)
                continue;
            if (sampleOffset >= range.first)
                setParameterFromHost(queue->getParameterId(), value, uiThread);
            break;
        }
    }
}

// Inline into the loops over the block's changes, its only callers: a call per change costs as
// much as the rest of a core parameter's path.
[[gnu::always_inline]] inline void VST3Plugin::setParameterFromHost(ParamID id, double normalized, uint32_t uiThread)
{
    if (id < coreParameters_.size()) {
        ParameterValueRecord record{};
        record.index = coreParameters_.coreIndex(id);
        record.value = coreParameters_.plain(parameters_, id, normalized);
        callCore(CoreOpcode::SetParameterValue, uiThread, &record);
        return;
    }
    if (parameters_.isControllerProxy(id))
        queueControllerProxyChange(id, normalized);
}

// Apart from the core parameters' path, which goes inline into the loop over the block's changes.
[[gnu::noinline]] void VST3Plugin::queueControllerProxyChange(ParamID id, double normalized)
{
    const ControllerEvent event{ControllerProxyWord(id - parameters_.coreParameterCount(), normalized), 0};
    controllerEvents_.enqueue(event);  // a queue that cannot grow loses the change
}

void VST3Plugin::translateEvents(IEventList& events, int32 count, uint32_t lastOffset)
{
    Event event{};
    for (int32 first = 0; first < count; first += kHostEventChunk) {
        const int32 end = count - first > kHostEventChunk ? first + kHostEventChunk : count;
        const BlockMidi::Room room = makeMidiRoom(static_cast<size_t>(end - first));
        size_t written = 0;
        for (int32 i = first; i < end; ++i) {
            // A type no event has: an event the host answers for without writing it keeps it and
            // gives no word, rather than being taken for the one read before.
            event.type = kUnwrittenEventType;
            if (events.getEvent(i, event) != kResultOk)
                continue;
            // Written into the room whether or not the event gives a word, and kept only if it
            // does: no branch on the event's kind past the one that makes the word.
            const uint32_t word = MidiWords::HostEventWordOrNone(event);
            room.words[written] = word;
            // Every event lies inside its block: before it is its start, past it its last frame.
            room.offsets[written] = OffsetInside(event.sampleOffset, lastOffset);
            written += word != MidiWords::kNoWord;
        }
        keepMidi(written);
    }
}

void VST3Plugin::takeControllerEvents(uint32_t blockOffset)
{
    ControllerEvent taken[kControllerEventChunk];
    while (const size_t size = controllerEvents_.try_dequeue_bulk(taken, kControllerEventChunk)) {
        for (size_t i = 0; i < size; ++i)
            addProcessingMidi(taken[i].word, static_cast<uint32_t>(taken[i].sampleOffset) + blockOffset);
    }
}

void VST3Plugin::parameterGesture(int32_t gesture, int32_t index, float value)
{
    const IPtr<IComponentHandler> handler = componentHandler();
    if (!handler)
        return;
    std::lock_guard<InstanceLock> guard(instanceLock());
    const std::optional<uint32_t> mapped = parameters_.mappedEntryIndex(index);
    const ParameterEntry* entry = mapped ? parameters_.entry(*mapped) : nullptr;
    if (!entry)
        return;
    const ParamID id = *mapped;
    // Values the core sets while a state is restored are not the user's edits. An edit the host
    // was told of before the restore is still ended, or it would stay open in the host.
    const bool endsOpenEdit =
        static_cast<ParameterGesture>(gesture) == ParameterGesture::End && parameters_.inGesture(id);
    if (restoringState_ && !endsOpenEdit)
        return;
    switch (static_cast<ParameterGesture>(gesture)) {
    case ParameterGesture::Begin:
        handler->beginEdit(id);
        parameters_.setInGesture(id, true);
        break;
    case ParameterGesture::Change: {
        const ParamValue normalized = parameters_.toNormalized(value, entry->min, entry->max, entry->curve);
        if (parameters_.inGesture(id)) {
            handler->performEdit(id, normalized);
        } else {
            handler->beginEdit(id);
            handler->performEdit(id, normalized);
            handler->endEdit(id);
        }
        break;
    }
    case ParameterGesture::End:
        parameters_.setInGesture(id, false);
        handler->endEdit(id);
        break;
    }
}

void VST3Plugin::coreChanged(uint32_t what, int32_t value)
{
    if (what != kCoreChangedLatency)
        return;
    latency_.exchange(value);
    if (const IPtr<IComponentHandler> handler = componentHandler())
        handler->restartComponent(kLatencyChanged);
}
