// An effect offering every layout (surround withheld from Reaper), with MIDI input and one
// auxiliary input.
#include <windows.h>
#include <winternl.h>

#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "component_support/component_harness.h"
#include "setup_support/arrangement_request.h"
#include "setup_support/bus_listing.h"
#include "setup_support/named_host.h"
#include "util/owned_handle.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;
using SetupTest::ArrangementRequest;
using SetupTest::Ask;
using SetupTest::BusSeen;
using SetupTest::Buses;
using SetupTest::NamedHost;
using SetupTest::ReportedChannelFormats;

namespace {

// One pair of main bus masks that the component accepts, with the description field that offers
// it, the channel format the component then has and the names its rebuilt buses carry.
struct Row {
    int32_t code;
    SpeakerArrangement input;
    SpeakerArrangement output;
    uint32_t flag;
    const char* inputName;
    const char* outputName;
};

// Code 1 appears twice: mono to stereo and stereo to stereo are separate offers that end in the
// same channel format, so a code alone does not identify a row. EveryLayout sets the flag of each
// row and SurroundRow runs once per row, so a row added here is both offered and tested.
const Row kRows[] = {
    {0, 0x80000, 0x80000, 1200, "Mono In", "Mono Out"},
    {1, 0x80000, 0x3, 1204, "Mono In", "Stereo Out"},
    {1, 0x3, 0x3, 1208, "Stereo In", "Stereo Out"},
    {3, 0x7, 0x7, 1212, "LRC In", "LRC Out"},
    {4, 0x103, 0x103, 1216, "LRS In", "LRS Out"},
    {5, 0x107, 0x107, 1220, "LRCS In", "LRCS Out"},
    {6, 0x33, 0x33, 1224, "Quad In", "Quad Out"},
    {7, 0x37, 0x37, 1228, "5.0 In", "5.0 Out"},
    {8, 0x3F, 0x3F, 1232, "5.1 In", "5.1 Out"},
    {9, 0x637, 0x637, 1236, "7.0 In", "7.0 Out"},
    {10, 0xF7, 0xF7, 1240, "7.0 SDDS In", "7.0 SDDS Out"},
    {11, 0x3000637, 0x3000637, 1252, "7.0.2 In", "7.0.2 Out"},
    {12, 0x63F, 0x63F, 1244, "7.1 In", "7.1 Out"},
    {13, 0xFF, 0xFF, 1256, "7.1 SDDS In", "7.1 SDDS Out"},
    {14, 0x300063F, 0x300063F, 1248, "9.1 In", "9.1 Out"},
};

// Expected behind the main input whatever format is chosen: the auxiliary bus stays stereo and
// inactive while the main buses are rebuilt.
const BusSeen kAuxIn{"Stereo Aux In", 0x3, kAux, false};

// Both fixtures describe the core with this, and the mutex helpers call it again to work out the
// mutex name. They must all see the same values, because the description is cached for the
// process.
CoreDescription EveryLayout()
{
    CoreDescription description = BaseDescription();
    for (const Row& row : kRows)
        description.setInt32(row.flag, 1);
    description.setInt32(DescriptionField::EffectTakesMidi, 1);
    description.setUint32(DescriptionField::AuxInputCount, 1);
    // Named mutexes are visible to other processes, and the tests below expect this name to be
    // gone once the last component is. A name part of its own keeps components of other test
    // programs out of that check.
    description.setText(DescriptionField::MutexNamePart, "EveryLayout");
    return description;
}

// Each test gets a new component but must call start() itself, since the host's name matters at
// initialisation and TearDown terminates what start() initialised. The host is declared before the
// component and is therefore destroyed after it.
class SurroundEffect : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(EveryLayout()); }
    void TearDown() override { component->terminate(); }

    void start(const char16_t* hostName)
    {
        host = std::make_unique<NamedHost>(hostName);
        ASSERT_EQ(component->initialize(host.get()), kResultOk);
        // Whatever the core was asked during initialisation is dropped, so the journal holds only
        // what the test's own requests caused.
        Core().clearJournal();
    }
    std::vector<BusSeen> inputs() { return Buses(*component, kAudio, kInput); }
    std::vector<BusSeen> outputs() { return Buses(*component, kAudio, kOutput); }

    std::unique_ptr<NamedHost> host;
    IPtr<VST3Plugin> component = MakeComponent();
};

// Mono, mono to stereo and the surround layouts are offered too, yet stereo is what the component
// starts with. The event bus has no speakers, hence its mask of 0.
TEST_F(SurroundEffect, StartsStereoWithMidiAndAnInactiveAuxiliaryInput)
{
    start(u"Some Host");
    EXPECT_EQ(inputs(), (std::vector<BusSeen>{{"Stereo In", 0x3, kMain, true}, kAuxIn}));
    EXPECT_EQ(outputs(), (std::vector<BusSeen>{{"Stereo Out", 0x3, kMain, true}}));
    EXPECT_EQ(Buses(*component, kEvent, kInput), (std::vector<BusSeen>{{"Midi In", 0, kMain, true}}));
    BusInfo midi{};
    component->getBusInfo(kEvent, kInput, 0, midi);
    EXPECT_EQ(midi.channelCount, 16);
}

class SurroundRow : public SurroundEffect, public ::testing::WithParamInterface<Row> {};

// For the 5.1 row the request is {0x3F, 0x3} in and {0x3F} out. It must give format 8, the buses
// "5.1 In" and "5.1 Out" with mask 0x3F, the untouched auxiliary input and a single report of 8 to
// the core.
TEST_P(SurroundRow, SelectsTheFormatAndRebuildsTheBuses)
{
    const Row& row = GetParam();
    start(u"Some Host");
    // A request names every input bus, so the auxiliary input's 0x3 has to follow the main mask or
    // the whole request is refused.
    ASSERT_EQ(Ask(*component, {{row.input, 0x3}, {row.output}}), kResultOk);
    EXPECT_EQ(component->channelFormat(), row.code);
    EXPECT_EQ(inputs(), (std::vector<BusSeen>{{row.inputName, row.input, kMain, true}, kAuxIn}));
    EXPECT_EQ(outputs(), (std::vector<BusSeen>{{row.outputName, row.output, kMain, true}}));
    // Rebuilding the audio buses must neither drop the MIDI input nor add a second one.
    EXPECT_EQ(Buses(*component, kEvent, kInput).size(), 1u);
    // Only a change of format is reported; this program starts in stereo.
    const std::vector<int32_t> expected = row.code == ChannelFormat::Stereo ? std::vector<int32_t>{}
                                                                           : std::vector<int32_t>{row.code};
    EXPECT_EQ(ReportedChannelFormats(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SurroundRow, ::testing::ValuesIn(kRows));

// A host that is refused plays the buses it reads back: they, and the core's format, stay.
TEST_F(SurroundEffect, ARequestRefusedForItsAuxiliaryInputChangesNothing)
{
    start(u"Some Host");
    const std::vector<BusSeen> before = inputs();
    // The main pair is valid in all three. They fail because the auxiliary input is left out, is
    // asked to be 5.1 instead of stereo, or is followed by a third input.
    const std::vector<ArrangementRequest> refused{{{0x3F}, {0x3F}}, {{0x3F, 0x3F}, {0x3F}}, {{0x3F, 0x3, 0x3}, {0x3F}}};
    for (const ArrangementRequest& request : refused) {
        EXPECT_EQ(Ask(*component, request), kResultFalse);
        EXPECT_EQ(component->channelFormat(), ChannelFormat::Stereo);
        EXPECT_TRUE(ReportedChannelFormats().empty());
        EXPECT_EQ(inputs(), before);
        EXPECT_EQ(outputs(), (std::vector<BusSeen>{{"Stereo Out", 0x3, kMain, true}}));
    }
    // The same main pair goes through once the auxiliary input is right, so that input alone
    // caused the refusals.
    EXPECT_EQ(Ask(*component, {{0x3F, 0x3}, {0x3F}}), kResultOk);
    EXPECT_EQ(component->channelFormat(), 8);
}

// The inputs of the request hold (5.1 with the side-chain): refused for the output it names past
// the product's one, the request changes no bus and tells the core nothing.
TEST_F(SurroundEffect, ARequestRefusedForAnOutputTheProductLacksChangesNothing)
{
    start(u"Some Host");
    const std::vector<BusSeen> before = inputs();
    EXPECT_EQ(Ask(*component, {{0x3F, 0x3}, {0x3F, 0x3}}), kResultFalse);
    EXPECT_EQ(component->channelFormat(), ChannelFormat::Stereo);
    EXPECT_TRUE(ReportedChannelFormats().empty());
    EXPECT_EQ(inputs(), before);
    EXPECT_EQ(outputs(), (std::vector<BusSeen>{{"Stereo Out", 0x3, kMain, true}}));
}

TEST_F(SurroundEffect, ARequestMatchingNoRowLeavesTheBuses)
{
    start(u"Some Host");
    // Quad is chosen first so that buses left alone can be told from buses reset to the initial
    // stereo.
    ASSERT_EQ(Ask(*component, {{0x33, 0x3}, {0x33}}), kResultOk);
    // Stereo to LRC joins two masks that each occur in the table, but in no common row. 0xF is in
    // no row at all, and the last three lack a main input, an output or both.
    const std::vector<ArrangementRequest> unmatched{
        {{0x3, 0x3}, {0x7}}, {{0xF, 0x3}, {0xF}}, {{0x3F, 0x3}, {}}, {{}, {0x3}}, {{}, {}}};
    for (const ArrangementRequest& request : unmatched) {
        EXPECT_EQ(Ask(*component, request), kResultFalse);
        EXPECT_EQ(inputs(), (std::vector<BusSeen>{{"Quad In", 0x33, kMain, true}, kAuxIn}));
        EXPECT_EQ(outputs(), (std::vector<BusSeen>{{"Quad Out", 0x33, kMain, true}}));
        EXPECT_EQ(component->channelFormat(), 6);
    }
}

TEST_F(SurroundEffect, ReaperIsRefusedSurroundButGetsStereo)
{
    start(u"REAPER");
    // EveryLayout does not set SurroundInEveryHost, so Reaper is refused even for 0xFF and 0xF,
    // the masks it uses for 7.1 and quad.
    const std::vector<ArrangementRequest> surround{{{0x3F, 0x3}, {0x3F}}, {{0xFF, 0x3}, {0xFF}}, {{0xF, 0x3}, {0xF}},
                                                   {{0x33, 0x3}, {0x33}}};
    for (const ArrangementRequest& request : surround) {
        EXPECT_EQ(Ask(*component, request), kResultFalse);
        EXPECT_EQ(inputs().front().name, "Stereo In");
    }
    // Going to mono first makes the return to stereo a real change, so both are reported. The
    // refused requests before them must leave no entry in that list.
    ASSERT_EQ(Ask(*component, {{0x80000, 0x3}, {0x80000}}), kResultOk);
    EXPECT_EQ(component->channelFormat(), ChannelFormat::Mono);
    ASSERT_EQ(Ask(*component, {{0x3, 0x3}, {0x3}}), kResultOk);
    EXPECT_EQ(component->channelFormat(), ChannelFormat::Stereo);
    EXPECT_EQ(ReportedChannelFormats(), (std::vector<int32_t>{ChannelFormat::Mono, ChannelFormat::Stereo}));
}

// 0xFF is 7.1 SDDS here, format 13, and 0xF is not read as quad. Both masks are reinterpreted for
// Reaper only.
TEST_F(SurroundEffect, OtherHostsAreTakenAtTheirWord)
{
    start(u"Some Host");
    ASSERT_EQ(Ask(*component, {{0xFF, 0x3}, {0xFF}}), kResultOk);
    EXPECT_EQ(component->channelFormat(), 13);
    EXPECT_EQ(Ask(*component, {{0xF, 0x3}, {0xF}}), kResultFalse);
    EXPECT_EQ(component->channelFormat(), 13);
}

TEST_F(SurroundEffect, TheFormatIsReportedWithTheSampleRateAndNoUiThread)
{
    start(u"Some Host");
    ASSERT_EQ(Ask(*component, {{0x37, 0x3}, {0x37}}), kResultOk);
    // Rate and format travel in one record, so a change of format alone still has to carry the
    // component's current sample rate.
    const std::vector<TestCoreCall> reports = RequestsToCore(CoreOpcode::SetSampleRateAndFormat);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].arg, 0u);
    EXPECT_EQ(reports[0].recordAs<SampleRateAndFormatRecord>().sampleRate, component->sampleRate());
    EXPECT_EQ(reports[0].recordAs<SampleRateAndFormatRecord>().channelFormat, 7);
}

// OpenMutexW only opens an existing mutex, so an empty handle means that no mutex of that name
// exists. The returned handle itself keeps the mutex alive, so a caller must let go of it before
// expecting the name to be gone.
Util::OwnedHandle OpenInstanceMutex()
{
    const CoreDescription description = EveryLayout();
    const std::string name = std::string(description.vendorName()) + std::string(description.mutexNamePart()) + "Mutex";
    return Util::OwnedHandle(OpenMutexW(SYNCHRONIZE, FALSE, std::wstring(name.begin(), name.end()).c_str()));
}

// Holds no component of its own, because one living as long as the fixture would keep the mutex in
// existence. The tests never initialise their components: creating one is enough to bring the
// mutex about.
class SurroundEffectMutex : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(EveryLayout()); }
};

TEST_F(SurroundEffectMutex, ExistsByNameWhileTheComponentLives)
{
    {
        IPtr<VST3Plugin> component = MakeComponent();
        EXPECT_NE(OpenInstanceMutex(), nullptr);
    }
    EXPECT_EQ(OpenInstanceMutex(), nullptr);
}

// True when another thread finds the mutex owned (it cannot take it at once).
bool OwnedElsewhere(HANDLE mutex)
{
    DWORD waited = WAIT_FAILED;
    // A mutex is owned by a thread, and its owner can take it again without waiting. Asked from
    // the test's own thread, which created the components, the wait could succeed although the
    // mutex is owned.
    std::thread([&] {
        waited = WaitForSingleObject(mutex, 0);
        // An abandoned mutex is also handed to the waiter. Both outcomes are released so that the
        // probe does not end as the owner.
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
            ReleaseMutex(mutex);
    }).join();
    return waited == WAIT_TIMEOUT;
}

// At least one component lives from the first creation to the last release, though none lives
// throughout. Ownership must therefore outlast the component that was created first.
TEST_F(SurroundEffectMutex, StaysOwnedWhileAnyComponentLivesAndGoesWithTheLast)
{
    IPtr<VST3Plugin> first = MakeComponent();
    IPtr<VST3Plugin> second = MakeComponent();
    first = nullptr;
    {
        // The block closes this handle before the final check, which would otherwise still find
        // the mutex.
        const Util::OwnedHandle mutex = OpenInstanceMutex();
        ASSERT_NE(mutex, nullptr);
        EXPECT_TRUE(OwnedElsewhere(mutex.get()));
    }
    IPtr<VST3Plugin> third = MakeComponent();
    second = nullptr;
    EXPECT_NE(OpenInstanceMutex(), nullptr);
    third = nullptr;
    EXPECT_EQ(OpenInstanceMutex(), nullptr);
}

// Handles of this process to the instance mutex, found by the object's name: handle values are
// small multiples of four, and the mutex's name ends every name the system gives it.
int HandlesToInstanceMutex()
{
    const CoreDescription description = EveryLayout();
    const std::string name = std::string(description.vendorName()) + std::string(description.mutexNamePart()) + "Mutex";
    // The backslash makes the comparison cover the whole last part of the object's path, so a
    // longer name that merely ends in the same letters is not counted.
    const std::wstring wanted = L"\\" + std::wstring(name.begin(), name.end());
    int found = 0;
    for (uintptr_t value = 4; value < 0x2000; value += 4) {
        alignas(8) unsigned char buffer[1024];
        ULONG length = 0;
        const auto handle = reinterpret_cast<HANDLE>(value);
        // Values that are no open handle, and names that do not fit the buffer, give a status
        // other than zero and are passed over.
        if (NtQueryObject(handle, ObjectNameInformation, buffer, sizeof buffer, &length) != 0)
            continue;
        const auto* info = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer);
        // Length is in bytes, not characters, and an object without a name may have a null Buffer.
        const std::wstring object(info->Name.Buffer ? info->Name.Buffer : L"", info->Name.Length / sizeof(wchar_t));
        if (object.size() >= wanted.size() && object.compare(object.size() - wanted.size(), wanted.size(), wanted) == 0)
            ++found;
    }
    return found;
}

// Instances alive together hold the one mutex through one handle, which goes with the last.
TEST_F(SurroundEffectMutex, InstancesAliveTogetherShareOneHandle)
{
    // Starting from zero also shows that the tests before this one left no handle behind.
    ASSERT_EQ(HandlesToInstanceMutex(), 0);
    IPtr<VST3Plugin> first = MakeComponent();
    EXPECT_EQ(HandlesToInstanceMutex(), 1);
    IPtr<VST3Plugin> second = MakeComponent();
    EXPECT_EQ(HandlesToInstanceMutex(), 1);
    first = nullptr;
    EXPECT_EQ(HandlesToInstanceMutex(), 1);
    second = nullptr;
    EXPECT_EQ(HandlesToInstanceMutex(), 0);
}

}  // namespace
