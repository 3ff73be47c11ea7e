#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "component_support/component_harness.h"
#include "qvcore/hook_callback_records.h"
#include "qvcore/state_records.h"
#include "process_support/recording_controller.h"
#include "state_streams.h"
#include "support/stream_writer.h"

using namespace qvcore;

namespace {

using Bytes = std::vector<uint8_t>;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

constexpr uint32_t kLayoutId = 0x51564C59;
constexpr uint32_t kLayoutVersion = 3;

class ComponentState : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, so several times in one process. The cached
    // description stays right because every run describes the core identically.
    static void SetUpTestSuite()
    {
        CoreDescription description = BaseDescription();
        description.setUint32(DescriptionField::StateLayoutId, kLayoutId);
        description.setUint32(DescriptionField::StateLayoutVersion, kLayoutVersion);
        DescribeCoreOnce(description);
        ParameterDescription gain{};
        gain.automatable = 1;
        gain.maximum = 1.0f;
        gain.curve = 1;
        Core().setParameters(&gain, 1);
    }
    void SetUp() override
    {
        component_ = MakeComponent();
        // Requests made while the component is created must not count as the test's own, since
        // LoadedByCore and TransferRequests both read the journal.
        Core().clearJournal();
    }

    static void GivePayload(const Bytes& payload)
    {
        Core().setStatePayload(payload.data(), static_cast<int32_t>(payload.size()));
    }
    // What the core last loaded, or nothing when it has loaded nothing since this test began.
    static std::optional<Bytes> LoadedByCore()
    {
        // StateTransfer serves saving as well as loading, so a getState in the same journal also
        // gets past this check. Tests that expect nothing therefore do not save first.
        if (Core().callCount(CoreOpcode::StateTransfer) == 0 && Core().callCount(CoreOpcode::LoadRawState) == 0)
            return std::nullopt;
        // The first call, with no buffer, only yields the size; the second fills the buffer. A
        // negative size is treated as empty rather than becoming a huge size_t.
        Bytes loaded(static_cast<size_t>(std::max(Core().receivedState(nullptr, 0), 0)));
        Core().receivedState(loaded.data(), static_cast<int32_t>(loaded.size()));
        return loaded;
    }
    // Request codes in the order the core got them: a getState with a payload gives 0 then 3, a
    // setState gives 4.
    static std::vector<int32_t> TransferRequests()
    {
        std::vector<int32_t> requests;
        for (const TestCoreCall& call : RequestsToCore(CoreOpcode::StateTransfer))
            requests.push_back(call.recordAs<StateTransferRecord>().request);
        return requests;
    }

    Steinberg::IPtr<VST3Plugin> component_;
};

// The expected layout, built independently of the component: id, version and payload length as
// three little-endian 32-bit values, then the payload. A payload of 9 bytes makes a blob of 12 + 9
// = 21.
Bytes Blob(const Bytes& payload)
{
    StreamWriter writer;
    writer.uint32LittleEndian(kLayoutId).uint32LittleEndian(kLayoutVersion);
    writer.uint32LittleEndian(static_cast<uint32_t>(payload.size())).bytes(payload);
    return writer.stream();
}

TEST_F(ComponentState, GetStateWritesTheHeaderAndThePayloadAsOneBlock)
{
    const Bytes payload = Pattern(0x21, 9);
    GivePayload(payload);
    BytesStream stream;
    ASSERT_EQ(component_->getState(&stream), kResultOk);
    EXPECT_EQ(stream.bytes(), Blob(payload));
    EXPECT_EQ(TransferRequests(), (std::vector<int32_t>{0, 3}));
}

// The transfer buffer is shared by every instance: bytes a core leaves unwritten are zero, never
// what the buffer held from another instance's state.
TEST_F(ComponentState, BytesTheCoreLeavesUnwrittenAreZeroNotAnotherInstancesState)
{
    const Bytes others = Pattern(0xA0, 40);
    GivePayload(others);
    const Steinberg::IPtr<VST3Plugin> other = MakeComponent();
    BytesStream first;
    ASSERT_EQ(other->getState(&first), kResultOk);
    ASSERT_EQ(first.bytes(), Blob(others));

    // This core reports 40 bytes and writes 8.
    const Bytes written = Pattern(0x11, 8);
    GivePayload(written);
    const int32_t reported = 40;
    Core().setRecordBytes(CoreOpcode::StateTransfer, offsetof(StateTransferRecord, payloadSize), &reported,
                          sizeof reported);
    BytesStream second;
    const Steinberg::tresult saved = component_->getState(&second);
    Core().reset();
    SetUpTestSuite();

    ASSERT_EQ(saved, kResultOk);
    Bytes expected = written;
    expected.resize(40, 0);
    EXPECT_EQ(second.bytes(), Blob(expected));
}

TEST_F(ComponentState, GetStateWithAnEmptyPayloadWritesTheHeaderAloneWithoutAskingTheCoreToSave)
{
    GivePayload({});
    BytesStream stream;
    ASSERT_EQ(component_->getState(&stream), kResultOk);
    EXPECT_EQ(stream.bytes(), Blob({}));
    EXPECT_EQ(stream.bytes().size(), 12u);
    // Request 3, which follows 0 when there is a payload, is left out here.
    EXPECT_EQ(TransferRequests(), (std::vector<int32_t>{0}));
}

TEST_F(ComponentState, GetStateFailsWhenTheStreamTakesFewerBytesThanTheBlob)
{
    const Bytes payload = Pattern(0x30, 20);
    GivePayload(payload);
    // The blob is 12 + 20 = 32 bytes, so the stream takes at most 31 in one call. The limit holds
    // for each write, not for the total: writing header and payload separately would slip under
    // it, so this also relies on the blob going out in one write.
    ShortWritingStream stream(static_cast<Steinberg::int32>(Blob(payload).size() - 1));
    EXPECT_EQ(component_->getState(&stream), kResultFalse);
}

TEST_F(ComponentState, SetStateAtTheEndOfTheStreamSucceedsWithoutTheCore)
{
    BytesStream stream(Blob(Pattern(1, 5)));
    // The stream holds a whole blob, but nothing lies after the position. That counts as no state
    // to restore, not as an error.
    stream.seek(0, Steinberg::IBStream::kIBSeekEnd, nullptr);
    EXPECT_EQ(component_->setState(&stream), kResultOk);
    EXPECT_EQ(LoadedByCore(), std::nullopt);
}

TEST_F(ComponentState, WhatGetStateWroteSetStateHandsTheCoreAsItsPayload)
{
    const Bytes payload = Pattern(0x50, 33);
    GivePayload(payload);
    BytesStream stream;
    ASSERT_EQ(component_->getState(&stream), kResultOk);
    // Drops the requests getState made, so that the single StateTransfer counted below can only be
    // the load. The stream is also rewound, as writing left it at its end.
    Core().clearJournal();
    stream.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);

    ASSERT_EQ(component_->setState(&stream), kResultOk);
    EXPECT_EQ(LoadedByCore(), payload);
    const std::vector<TestCoreCall> loads = RequestsToCore(CoreOpcode::StateTransfer);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].recordAs<StateTransferRecord>().request, 4);
    EXPECT_EQ(loads[0].recordAs<StateTransferRecord>().layoutVersion, static_cast<int32_t>(kLayoutVersion));
}

TEST_F(ComponentState, SuccessiveStatesOfChangingSizeAreEachWrittenAndHandedOverWhole)
{
    // The component keeps its state buffers from call to call: a shorter state after a longer one
    // must carry nothing of the longer one, a longer one all of itself.
    for (const size_t size : {3000u, 40u, 1u, 2500u, 7u}) {
        // The first argument wraps to a byte, 3000 to 184 and 2500 to 196, so the five payloads
        // start from different values and bytes left over from an earlier round would show.
        const Bytes payload = Pattern(static_cast<uint8_t>(size), size);
        GivePayload(payload);
        BytesStream saved;
        ASSERT_EQ(component_->getState(&saved), kResultOk) << size;
        EXPECT_EQ(saved.bytes(), Blob(payload)) << size;

        Core().clearJournal();
        // Restores from a freshly built blob, not from the saved stream, so a fault in saving
        // cannot hide one in loading.
        BytesStream restored(Blob(payload));
        ASSERT_EQ(component_->setState(&restored), kResultOk) << size;
        EXPECT_EQ(LoadedByCore(), payload) << size;
    }
}

TEST_F(ComponentState, SetStateReadsFromTheStreamPositionOnward)
{
    const Bytes payload = Pattern(0x60, 6);
    StreamWriter writer;
    writer.bytes(Pattern(0xF0, 5)).bytes(Blob(payload));
    BytesStream stream(writer.stream());
    // Skips the five foreign bytes. Reading from the start instead would take them for the
    // beginning of the header.
    stream.seek(5, Steinberg::IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(component_->setState(&stream), kResultOk);
    EXPECT_EQ(LoadedByCore(), payload);
}

// Banks saved by a VST 2 build: the blob sits in a program's or the bank's chunk data.
struct BankCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    Bytes stream;
    std::optional<Bytes> loaded;  // the payload the core receives; nothing when setState fails
};

// Payloads differ in length and first argument, so handing over the wrong program's payload cannot
// pass unnoticed.
const Bytes kProgramPayloads[] = {Pattern(0x10, 4), Pattern(0x40, 11), Pattern(0x80, 2)};

Bytes ProgramBank(bool wrapped, int32_t currentProgram)
{
    StreamWriter writer;
    if (wrapped)
        WriteWrapper(writer);
    // The 3 matches the number of entries in kProgramPayloads, which the loop below writes; change
    // them together.
    WriteBankHeader(writer, {"FxBk", 1, 3, currentProgram});
    for (const Bytes& payload : kProgramPayloads)
        WriteChunkProgram(writer, ChunkHolding(Blob(payload)));
    return writer.stream();
}

Bytes ChunkBank(const Bytes& chunk, int32_t currentProgram)
{
    StreamWriter writer;
    WriteBankHeader(writer, {"FBCh", 1, 1, currentProgram});
    WriteSized(writer, chunk);
    return writer.stream();
}

// Drops the last byte. The argument must not be empty, as pop_back on an empty vector is
// undefined.
Bytes Cut(Bytes bytes)
{
    bytes.pop_back();
    return bytes;
}

// The current program counts from zero: 1 selects the payload of 11 bytes, 2 the last one, and 3
// is just past the end of three programs, so setState must fail. The cut chunk lacks one byte,
// which must also fail instead of giving the core a shortened payload.
std::vector<BankCase> BankCases()
{
    return {
        {"WrappedProgramBankCurrentOne", ProgramBank(true, 1), kProgramPayloads[1]},
        {"ProgramBankCurrentTwo", ProgramBank(false, 2), kProgramPayloads[2]},
        {"ProgramBankCurrentBeyondItsPrograms", ProgramBank(true, 3), std::nullopt},
        {"ChunkBankCurrentZero", ChunkBank(ChunkHolding(Blob(Pattern(0x90, 7))), 0), Pattern(0x90, 7)},
        {"ChunkBankTooShortForItsBlob", ChunkBank(Cut(ChunkHolding(Blob(Pattern(1, 3)))), 0), std::nullopt},
    };
}

class ComponentStateBanks : public ComponentState, public ::testing::WithParamInterface<BankCase> {};

TEST_P(ComponentStateBanks, SetStateHandsTheCoreTheBlobTheBankHolds)
{
    BytesStream stream(GetParam().stream);
    const Steinberg::tresult expected = GetParam().loaded ? kResultOk : kResultFalse;
    EXPECT_EQ(component_->setState(&stream), expected);
    // For the failing cases this demands that the core was sent no load at all, not merely that
    // setState returned an error.
    EXPECT_EQ(LoadedByCore(), GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Banks, ComponentStateBanks, ::testing::ValuesIn(BankCases()),
                         [](const ::testing::TestParamInfo<BankCase>& info) { return info.param.name; });

// While setState reads the stream, the restoring thread holds the instance lock and another
// thread asking for it waits: it gets the lock only once the reading is over.
TEST_F(ComponentState, SetStateHoldsTheInstanceLockWhileItReads)
{
    // Guards the flags shared by the two threads. depthWhileReading needs no guard, as it is
    // written and read on the test's own thread.
    std::mutex mutex;
    std::condition_variable changed;
    bool otherThreadLocked = false;
    bool readingOver = false;
    std::optional<bool> readingOverWhenLocked;
    int32_t depthWhileReading = 0;
    std::thread other;

    // The step runs inside the stream's first read, on the thread that called setState, and so at
    // a moment when the instance lock should be held.
    ObservedStream stream(Blob(Pattern(0x11, 4)), [&] {
        depthWhileReading = component_->instanceLock().depthHeldByThisThread();
        other = std::thread([&] {
            // The instance lock comes first and the mutex second, the same order as on the reading
            // thread, so the two cannot deadlock.
            std::lock_guard<InstanceLock> hold(component_->instanceLock());
            std::lock_guard<std::mutex> guard(mutex);
            otherThreadLocked = true;
            readingOverWhenLocked = readingOver;
            changed.notify_all();
        });
        // Room for a missing lock to show: the other thread would get in here.
        std::unique_lock<std::mutex> guard(mutex);
        // Waiting releases the mutex, so the other thread could record its entry. When the lock is
        // held as it should be, the full 200 ms pass and the wait times out.
        changed.wait_for(guard, std::chrono::milliseconds(200), [&] { return otherThreadLocked; });
        readingOver = true;
    });
    // Not an ASSERT: leaving the test early would destroy a joinable thread, which ends the
    // process.
    EXPECT_EQ(component_->setState(&stream), kResultOk);
    // Must come before the checks below, since the other thread writes readingOverWhenLocked only
    // after setState has let go of the lock.
    other.join();

    EXPECT_GE(depthWhileReading, 1);
    EXPECT_EQ(readingOverWhenLocked, true);
    EXPECT_EQ(LoadedByCore(), Pattern(0x11, 4));
}

// The core's edit gestures while it loads a restored state are its own doing, not the user's:
// they reach the host only outside setState.
class ComponentStateGestures : public ComponentState, public ::testing::WithParamInterface<bool> {
protected:
    // Makes the core send a parameter change to the hook when it receives the trigger request, on
    // the requesting thread or on another one.
    static void GestureOn(CoreOpcode trigger, bool onOtherThread)
    {
        const ParameterGestureRecord change{static_cast<int32_t>(ParameterGesture::Change), 0, 0.5f};
        Core().addCallback(trigger, HookOpcode::ParameterGesture, 0, &change, sizeof change, onOtherThread);
    }
};

TEST_P(ComponentStateGestures, GesturesDuringTheCoresLoadDoNotReachTheHost)
{
    auto controller = Steinberg::owned(new RecordingController);
    controller->connectTo(*component_);
    const Bytes payload = Pattern(0x70, 3);
    GivePayload(payload);
    BytesStream stream;

    GestureOn(CoreOpcode::StateTransfer, GetParam());
    ASSERT_EQ(component_->getState(&stream), kResultOk);
    // The save serves as the control: gestures do reach the controller here, so an unchanged count
    // after setState means they were held back, not that none could arrive.
    const size_t callsOutsideRestore = controller->calls().size();
    ASSERT_GT(callsOutsideRestore, 0u);

    stream.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    GestureOn(CoreOpcode::StateTransfer, GetParam());
    ASSERT_EQ(component_->setState(&stream), kResultOk);
    EXPECT_EQ(LoadedByCore(), payload);
    EXPECT_EQ(controller->calls().size(), callsOutsideRestore);
}

// Both threads matter: a suppression tied to the loading thread alone would let gestures from
// another thread through.
INSTANTIATE_TEST_SUITE_P(Threads, ComponentStateGestures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OtherThread" : "LoadingThread");
                         });

}  // namespace
