#include "test_core.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "qvcore/instance_records.h"
#include "qvcore/process_records.h"
#include "qvcore/state_records.h"
#include "test_core_editor.h"

using namespace qvcore;

namespace {

// Keeps a copy of the record's bytes beside its address, since the caller may change or free the
// record later. Records longer than the entry's buffer are cut to fit, and null data gives size 0.
TestCoreCall makeEntry(TestCoreDirection direction, int32_t magic, int32_t opcode, uint32_t arg, void* instance,
                       void* data, size_t recordSize)
{
    TestCoreCall entry{};
    entry.direction = direction;
    entry.magic = magic;
    entry.opcode = opcode;
    entry.arg = arg;
    entry.instance = instance;
    entry.data = data;
    entry.recordSize = data ? static_cast<uint32_t>(std::min(recordSize, sizeof entry.record)) : 0;
    if (entry.recordSize > 0) {
        std::memcpy(entry.record, data, entry.recordSize);
    }
    return entry;
}

}  // namespace

TestCore& TestCore::get()
{
    // Built on the first call; C++ makes that initialisation happen once even when threads race to
    // it.
    static TestCore core;
    return core;
}

int32_t TestCore::handleRequest(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data)
{
    std::vector<Callback> callbacks;
    std::optional<Instance> target;
    // This stays the answer for a wrong magic number; such a request is journalled and otherwise
    // ignored.
    int32_t answer = 1;
    const auto request = static_cast<CoreOpcode>(opcode);
    {
        // The lock ends with this block because mutex_ is not recursive: a callback below may lead
        // the hook to send another request, and callBack() itself locks to write the journal.
        std::lock_guard<std::mutex> guard(mutex_);
        journalRequest(magic, opcode, arg, instance, data);
        if (magic != kHookMagic) {
            return answer;
        }
        // Callbacks leave the list before any of them runs, so each fires once, even if the hook
        // repeats the same request from inside one.
        callbacks = takeCallbacks(request);
        // An instance being opened is not in the list yet, so the callback target is taken from
        // the record. This also works when the handle is deliberately not written.
        if (request == CoreOpcode::OpenInstance && data != nullptr) {
            const auto& record = *static_cast<const OpenInstanceRecord*>(data);
            target = Instance{record.hookCallback, record.hook};
        } else {
            // Copied before answerRequest(), which removes the instance on CloseInstance, so
            // callbacks triggered by closing still have a target.
            target = findInstance(instance);
        }
        answer = answerRequest(request, instance, data);
    }
    if (request == CoreOpcode::EditorRequest && data != nullptr) {
        handleEditorRequest(instance, *static_cast<EditorRequestRecord*>(data));
    }
    for (Callback& callback : callbacks) {
        // With no known instance there is no hook to call, and the callbacks already taken are
        // dropped.
        if (target) {
            callBack(*target, std::move(callback));
        }
    }
    return answer;
}

void TestCore::journalRequest(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data)
{
    // Runs before the request is answered, so the copy shows the record as the hook sent it.
    journal_.push_back(makeEntry(TestCoreDirection::ToCore, magic, opcode, arg, instance, data,
                                 coreRecordSize(static_cast<CoreOpcode>(opcode))));
    // Counted under the raw number, so opcodes without a case in answerRequest() are counted too.
    ++callCounts_[opcode];
}

// Runs with mutex_ held. The answer starts as the scripted value, or 0 without one; the switch
// then fills the record, and the scripted bytes are laid over the result. Null data skips both the
// switch and the overlay.
int32_t TestCore::answerRequest(CoreOpcode opcode, void* instance, void* data)
{
    const auto scripted = answers_.find(opcode);
    int32_t answer = scripted != answers_.end() ? scripted->second : 0;
    if (data != nullptr) {
        switch (opcode) {
        case CoreOpcode::Describe:
            // A failed describe answers 1 whatever was scripted; a successful one keeps the
            // scripted answer.
            answer = describe(*static_cast<DescribeRequest*>(data)) == 0 ? answer : 1;
            break;
        case CoreOpcode::OpenInstance:
            // When handle writing is switched off, the caller's handle stays untouched and no
            // instance is created.
            if (void** out = static_cast<OpenInstanceRecord*>(data)->instanceHandle; out && writesInstanceHandle_) {
                *out = openInstance(*static_cast<OpenInstanceRecord*>(data));
            }
            break;
        case CoreOpcode::GetParameterCount:
            if (parameters_) {
                static_cast<ParameterCountRecord*>(data)->count = static_cast<int32_t>(parameters_->size());
            }
            break;
        case CoreOpcode::GetParameterDescriptions:
            if (auto& record = *static_cast<ParameterDescriptionsRecord*>(data); parameters_ && record.descriptions) {
                // Room for 10 with 4 parameters set copies 4, and a negative count copies none.
                // The record's count is not changed.
                const size_t count = std::min<size_t>(std::max(record.count, 0), parameters_->size());
                std::copy_n(parameters_->begin(), count, record.descriptions);
            }
            break;
        case CoreOpcode::StateTransfer:
            transferState(*static_cast<StateTransferRecord*>(data));
            break;
        case CoreOpcode::HostMidiEvents:
            // A count of 0 needs no arrays and still stores an empty list, so receivedMidi()
            // reports 0 instead of -1. Each delivery replaces the one before.
            if (const auto& record = *static_cast<const HostMidiEventsRecord*>(data);
                record.count >= 0 && (record.count == 0 || (record.words && record.offsets))) {
                receivedMidi_.emplace();
                for (int32_t i = 0; i < record.count; ++i)
                    receivedMidi_->emplace_back(record.words[i], record.offsets[i]);
            }
            break;
        case CoreOpcode::Process:
            processBlock(*static_cast<const ProcessRecord*>(data));
            break;
        case CoreOpcode::LoadRawState:
            // Shares receivedState_ with the ReadPayload transfer, so receivedState() shows
            // whichever came last.
            if (const auto& record = *static_cast<const RawStateRecord*>(data); record.bytes && record.size >= 0) {
                const auto* bytes = static_cast<const uint8_t*>(record.bytes);
                receivedState_.emplace(bytes, bytes + record.size);
            }
            break;
        default:
            break;
        }
        const size_t recordSize = coreRecordSize(opcode);
        // Applied after the switch so that scripted bytes win over the normal contents. Writes go
        // in the order they were added, so a later one wins where two overlap.
        for (const RecordWrite& write : recordWrites_[opcode]) {
            // A write reaching past the record is dropped whole: 8 bytes at offset 12 need a
            // record of at least 20.
            if (write.offset + write.bytes.size() <= recordSize) {
                std::memcpy(static_cast<uint8_t*>(data) + write.offset, write.bytes.data(), write.bytes.size());
            }
        }
    }
    // Stands outside the data check because closing needs only the handle.
    if (opcode == CoreOpcode::CloseInstance) {
        closeInstance(instance);
    }
    return answer;
}

// 0 when the format code has a description and it was written.
int32_t TestCore::describe(DescribeRequest& request)
{
    const auto found = descriptions_.find(request.formatCode);
    if (found == descriptions_.end() || request.description == nullptr) {
        return 1;
    }
    *request.description = found->second;
    return 0;
}

void* TestCore::openInstance(const OpenInstanceRecord& record)
{
    // Each instance is allocated on its own, so its address, which serves as the handle, stays the
    // same when the vector grows.
    instances_.push_back(std::make_unique<Instance>(Instance{record.hookCallback, record.hook}));
    return instances_.back().get();
}

void TestCore::closeInstance(void* handle)
{
    // Compares addresses without following the handle, so an unknown or already closed one simply
    // removes nothing.
    instances_.erase(std::remove_if(instances_.begin(), instances_.end(),
                                    [handle](const auto& instance) { return instance.get() == handle; }),
                     instances_.end());
}

// Saving takes two requests, one for the size and one for the bytes, and ReadPayload brings state
// the other way. If no payload was set, the two saving requests leave the record as it was.
void TestCore::transferState(StateTransferRecord& record)
{
    switch (static_cast<StateTransferRequest>(record.request)) {
    case StateTransferRequest::ReportSize:
        if (statePayload_) {
            record.payloadSize = static_cast<int32_t>(statePayload_->size());
        }
        break;
    case StateTransferRequest::WritePayload:
        if (statePayload_) {
            // A buffer that is too small fails without a partial copy: a payload of 100 bytes
            // offered 64 sets failed and writes nothing.
            if (record.payload == nullptr || record.payloadSize < static_cast<int32_t>(statePayload_->size())) {
                record.failed = 1;
            } else {
                std::copy(statePayload_->begin(), statePayload_->end(), static_cast<uint8_t*>(record.payload));
            }
        }
        break;
    case StateTransferRequest::ReadPayload:
        // Size 0 is accepted and stored as an empty state, which differs from never having
        // received one.
        if (record.payload != nullptr && record.payloadSize >= 0) {
            const auto* bytes = static_cast<const uint8_t*>(record.payload);
            receivedState_.emplace(bytes, bytes + record.payloadSize);
        }
        break;
    }
}

// Returns a copy, not a pointer into the list, so the caller can go on using it without the lock
// after the instance is closed.
std::optional<TestCore::Instance> TestCore::findInstance(void* handle) const
{
    for (const auto& instance : instances_) {
        if (instance.get() == handle) {
            return *instance;
        }
    }
    return std::nullopt;
}

std::vector<TestCore::Callback> TestCore::takeCallbacks(CoreOpcode trigger)
{
    std::vector<Callback> taken;
    // Matches are moved out in the order they were added. erase() already returns the next
    // element, so only the other branch steps forward.
    for (auto it = callbacks_.begin(); it != callbacks_.end();) {
        if (it->trigger == trigger) {
            taken.push_back(std::move(*it));
            it = callbacks_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

// Must be called without mutex_ held. The callback is taken by value, which gives the hook a
// record of its own to write into.
void TestCore::callBack(const Instance& target, Callback callback)
{
    auto call = [this, &target, &callback] {
        void* data = callback.record.empty() ? nullptr : callback.record.data();
        const int32_t opcode = static_cast<int32_t>(callback.opcode);
        const int32_t result = target.hookCallback(kHookMagic, opcode, callback.arg, target.hook, data);
        // Made after the hook returns, so the bytes show what the hook left in the record.
        // Requests the hook sent during the call therefore come earlier in the journal.
        TestCoreCall entry = makeEntry(TestCoreDirection::ToHook, kHookMagic, opcode, callback.arg, target.hook,
                                       data, callback.record.size());
        entry.result = result;
        std::lock_guard<std::mutex> guard(mutex_);
        journal_.push_back(entry);
    };
    // Joining at once keeps the variables captured by reference alive and finishes the callback
    // before the request is answered. The hook must not need the requesting thread meanwhile,
    // since that thread is blocked here.
    if (callback.onOtherThread) {
        std::thread(call).join();
    } else {
        call();
    }
}

void TestCore::handleEditorRequest(void* instance, EditorRequestRecord& record)
{
    switch (static_cast<EditorRequestKind>(record.kind)) {
    case EditorRequestKind::Open:
        // The window is created before the lock is taken, and only a successful creation is
        // recorded.
        if (void* window = CreateCoreEditorWindow(record.childWindow)) {
            std::lock_guard<std::mutex> guard(mutex_);
            editorWindows_[instance] = window;
        }
        break;
    case EditorRequestKind::SizeChanged: {
        std::lock_guard<std::mutex> guard(mutex_);
        const auto found = editorWindows_.find(instance);
        // Null tells the hook that this instance has no core window.
        record.coreWindow = found != editorWindows_.end() ? found->second : nullptr;
        break;
    }
    // The entry is removed under the lock and the window destroyed after it, so mutex_ is free
    // during the destruction and a second Close finds nothing to destroy.
    case EditorRequestKind::Close: {
        void* window = nullptr;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (const auto found = editorWindows_.find(instance); found != editorWindows_.end()) {
                window = found->second;
                editorWindows_.erase(found);
            }
        }
        if (window != nullptr) {
            DestroyCoreEditorWindow(window);
        }
        break;
    }
    default:
        break;
    }
}

void* TestCore::editorWindow(void* instance)
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto found = editorWindows_.find(instance);
    return found != editorWindows_.end() ? found->second : nullptr;
}

// Brings back the state a test starts from. Handles given out earlier are no longer found
// afterwards, and writing of instance handles is switched on again.
void TestCore::reset()
{
    std::lock_guard<std::mutex> guard(mutex_);
    answers_.clear();
    recordWrites_.clear();
    descriptions_.clear();
    parameters_.reset();
    statePayload_.reset();
    receivedState_.reset();
    receivedMidi_.reset();
    writesInstanceHandle_ = true;
    instances_.clear();
    callbacks_.clear();
    journal_.clear();
    callCounts_.clear();
    editorWindows_.clear();
    processedChannels_ = 0;
    lastBlock_.reset();
}

void TestCore::setAnswer(CoreOpcode opcode, int32_t answer)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // Holds for each later request with this opcode, until it is set again or reset.
    answers_[opcode] = answer;
}

void TestCore::setRecordBytes(CoreOpcode opcode, uint32_t offset, const void* bytes, uint32_t size)
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto* first = static_cast<const uint8_t*>(bytes);
    // Adds to the earlier writes for this opcode instead of replacing them. The bytes are copied,
    // so the caller's buffer may go away.
    recordWrites_[opcode].push_back(RecordWrite{offset, std::vector<uint8_t>(first, first + size)});
}

void TestCore::setDescription(int32_t formatCode, const CoreDescription* description)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (description) {
        descriptions_[formatCode] = *description;
    } else {
        descriptions_.erase(formatCode);
    }
}

void TestCore::setParameters(const ParameterDescription* parameters, int32_t count)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // A count of 0 or less sets an empty list, which is not the same as none: GetParameterCount
    // then writes 0, whereas after reset() it leaves the record alone.
    parameters_.emplace(parameters, parameters + std::max(count, 0));
}

void TestCore::setStatePayload(const void* bytes, int32_t size)
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto* first = static_cast<const uint8_t*>(bytes);
    // An empty payload likewise counts as set, so ReportSize writes 0.
    statePayload_.emplace(first, first + std::max(size, 0));
}

int32_t TestCore::receivedState(void* buffer, int32_t capacity)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (!receivedState_) {
        return -1;
    }
    const size_t copied = std::min<size_t>(receivedState_->size(), std::max(capacity, 0));
    std::copy_n(receivedState_->begin(), copied, static_cast<uint8_t*>(buffer));
    // Returns the full size even when less was copied: 100 bytes with capacity 16 copies 16 and
    // returns 100, so a caller can ask for the size with capacity 0.
    return static_cast<int32_t>(receivedState_->size());
}

int32_t TestCore::receivedMidi(uint32_t* words, uint32_t* offsets, int32_t capacity)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (!receivedMidi_) {
        return -1;
    }
    const size_t copied = std::min<size_t>(receivedMidi_->size(), std::max(capacity, 0));
    // Both arrays need room for capacity entries, as each event puts its word and its offset at
    // the same index.
    for (size_t i = 0; i < copied; ++i) {
        words[i] = (*receivedMidi_)[i].first;
        offsets[i] = (*receivedMidi_)[i].second;
    }
    return static_cast<int32_t>(receivedMidi_->size());
}

void TestCore::setWritesInstanceHandle(bool writes)
{
    std::lock_guard<std::mutex> guard(mutex_);
    writesInstanceHandle_ = writes;
}

void TestCore::addCallback(CoreOpcode trigger, HookOpcode opcode, uint32_t arg, const void* record, uint32_t recordSize,
                           bool onOtherThread)
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto* first = static_cast<const uint8_t*>(record);
    // A record of size 0 becomes an empty vector, which callBack() passes to the hook as null
    // data.
    callbacks_.push_back(Callback{trigger, opcode, arg, std::vector<uint8_t>(first, first + recordSize), onOtherThread});
}

int32_t TestCore::journalSize()
{
    std::lock_guard<std::mutex> guard(mutex_);
    return static_cast<int32_t>(journal_.size());
}

bool TestCore::journalEntry(int32_t index, TestCoreCall* entry)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (index < 0 || static_cast<size_t>(index) >= journal_.size() || entry == nullptr) {
        return false;
    }
    *entry = journal_[index];
    return true;
}

int32_t TestCore::callCount(CoreOpcode opcode)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // Uses find() because operator[] would add an entry for an opcode that was merely asked about.
    const auto found = callCounts_.find(static_cast<int32_t>(opcode));
    return found != callCounts_.end() ? found->second : 0;
}

void TestCore::clearJournal()
{
    std::lock_guard<std::mutex> guard(mutex_);
    // The counts go with the journal so that the two agree; answers, callbacks and other scripted
    // settings stay.
    journal_.clear();
    callCounts_.clear();
}

namespace {

float FirstSample(const float* channel) { return channel ? channel[0] : 0.0f; }

void MarkSlot(float* channel, int32_t frames, int32_t slot)
{
    // Adding keeps the incoming signal in the result, and slot + 1 gives slot 0 a mark as well:
    // slot 2 adds three times the mark. A null channel ends the loop at once.
    for (int32_t i = 0; channel && i < frames; ++i)
        channel[i] += kTestCoreSlotMark * static_cast<float>(slot + 1);
}

}  // namespace

void TestCore::processBlock(const ProcessRecord& record)
{
    if (processedChannels_ == 0)
        return;  // only journalled: the record may point nowhere
    TestCoreBlock block{};
    block.frameCount = record.frameCount;
    block.mainCount = processedChannels_;
    for (int32_t j = 0; j < processedChannels_ && record.channels; ++j) {
        block.main[j] = record.channels[j];
        block.mainFirst[j] = FirstSample(record.channels[j]);
    }
    block.extraOutputCount = record.extraOutputCount;
    for (int32_t i = 0; i < std::min<int32_t>(record.extraOutputCount, kMaxProcessBuses); ++i) {
        for (int32_t c = 0; c < 2 && record.extraOutputs[i]; ++c)
            block.extra[i][c] = record.extraOutputs[i][c];
    }
    block.auxInputCount = record.auxInputCount;
    for (int32_t i = 0; i < std::min<int32_t>(record.auxInputCount, kMaxProcessBuses); ++i) {
        block.auxChannels[i] = record.auxInputChannels[i];
        for (int32_t c = 0; c < std::min(record.auxInputChannels[i], 2) && record.auxInputs[i]; ++c) {
            block.aux[i][c] = record.auxInputs[i][c];
            block.auxFirst[i][c] = FirstSample(record.auxInputs[i][c]);
        }
    }
    if (record.transport)
        block.transport = *record.transport;
    lastBlock_ = block;
    for (int32_t j = 0; j < processedChannels_ && record.channels; ++j)
        MarkSlot(record.channels[j], record.frameCount, j);
    for (int32_t i = 0; i < std::min<int32_t>(record.extraOutputCount, kMaxProcessBuses); ++i) {
        for (int32_t c = 0; c < 2; ++c)
            MarkSlot(block.extra[i][c], record.frameCount, 2 + 2 * i + c);
    }
}

void TestCore::setProcessedChannels(int32_t count)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // The upper limit keeps the loops over block.main within bounds; 0, also the value after
    // reset(), means blocks are journalled but not touched.
    processedChannels_ = std::clamp(count, 0, kTestCoreMaxChannels);
}

bool TestCore::lastBlock(TestCoreBlock* block)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // False until a block has been processed with a channel count above 0.
    if (!lastBlock_ || !block)
        return false;
    *block = *lastBlock_;
    return true;
}
