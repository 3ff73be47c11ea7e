// Restoring state from streams a host or a damaged project might hand over: random bytes, banks
// cut short or with fields overwritten, and streams that lie about their length or reads. Each
// is refused cleanly or accepted, and the core is never handed bytes the stream did not hold.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "component_support/component_harness.h"
#include "hostile_streams.h"
#include "public.sdk/source/common/memorystream.h"
#include "support/allocation_counter.h"
#include "support/stream_writer.h"

using namespace qvcore;

namespace {

using Bytes = std::vector<uint8_t>;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

// These two go both into the core's description and into the header of every blob, so the
// component sees a state of the layout its core declares.
constexpr uint32_t kLayoutId = 0x51564C59;
constexpr uint32_t kLayoutVersion = 3;

// Writes a 12-byte header of layout, version and payload length, each little-endian, and then the
// payload: 24 bytes of payload make a stream of 36.
Bytes Blob(const Bytes& payload)
{
    StreamWriter writer;
    writer.uint32LittleEndian(kLayoutId).uint32LittleEndian(kLayoutVersion);
    writer.uint32LittleEndian(static_cast<uint32_t>(payload.size())).bytes(payload);
    return writer.stream();
}

// Well-formed states of every shape the component reads; the generator damages them.
std::vector<Bytes> WellFormedStreams()
{
    std::vector<Bytes> streams{Blob(Pattern(1, 24))};

    StreamWriter programs;
    WriteWrapper(programs);
    WriteBankHeader(programs, {"FxBk", 1, 3, 1});
    WriteChunkProgram(programs, ChunkHolding(Blob(Pattern(40, 8))));
    WriteChunkProgram(programs, ChunkHolding(Blob(Pattern(60, 16))));
    WriteParameterProgram(programs, 3);
    streams.push_back(programs.stream());

    StreamWriter opaque;
    WriteBankHeader(opaque, {"FBCh", 1, 1, 0});
    WriteSized(opaque, ChunkHolding(Blob(Pattern(80, 12))));
    streams.push_back(opaque.stream());

    StreamWriter oldFormat;
    WriteBankHeader(oldFormat, {"FxBk", 0, 1, 0});
    WriteChunkProgram(oldFormat, ChunkHolding(Blob(Pattern(90, 4))));
    streams.push_back(oldFormat.stream());
    return streams;
}

// A seeded mix: every cut of each well-formed stream, fields overwritten with extreme values,
// bytes changed at random, and random bytes behind the two bank magics or none.
std::vector<Bytes> HostileStreams()
{
    // The seed is fixed so that the case number in a failure message leads back to the same bytes.
    std::mt19937 random(20261215);
    const std::vector<Bytes> wellFormed = WellFormedStreams();
    std::vector<Bytes> cases;
    // The length runs up to and including the full size, so a stream of 36 bytes gives 37 cases,
    // from the empty one to the undamaged one.
    for (const Bytes& stream : wellFormed)
        for (size_t length = 0; length <= stream.size(); ++length)
            cases.emplace_back(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length));

    const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFF7, 0x10000};
    for (int i = 0; i < 1500; ++i) {
        Bytes stream = wellFormed[random() % wellFormed.size()];
        // Leaves room for four bytes: in a stream of 36, the position is 0 to 32 and the last
        // write ends at byte 35. Every well-formed stream must hold at least four bytes, or the
        // subtraction would wrap.
        const size_t at = random() % (stream.size() - 3);
        const uint32_t value = extremes[random() % std::size(extremes)];
        // The byte order is drawn again for each byte, so besides both plain orders there are
        // mixtures: 0x10000 can also come out as 00 01 01 00.
        for (int b = 0; b < 4; ++b)
            stream[at + b] = static_cast<uint8_t>(value >> (8 * (random() % 2 ? 3 - b : b)));
        cases.push_back(std::move(stream));
    }
    for (int i = 0; i < 1000; ++i) {
        Bytes stream = wellFormed[random() % wellFormed.size()];
        // One to four changes, which may hit the same place or write the value already there, so
        // some of these streams stay well formed.
        for (unsigned changes = 1 + random() % 4; changes > 0; --changes)
            stream[random() % stream.size()] = static_cast<uint8_t>(random());
        cases.push_back(std::move(stream));
    }
    const char* starts[] = {"", "CcnK", "VstW"};
    // The starts take turns, 200 cases each, followed by 0 to 399 random bytes.
    for (int i = 0; i < 600; ++i) {
        const std::string start = starts[i % 3];
        Bytes stream(start.begin(), start.end());
        for (unsigned length = random() % 400; length > 0; --length)
            stream.push_back(static_cast<uint8_t>(random()));
        cases.push_back(std::move(stream));
    }
    return cases;
}

// Each test restores into a new component whose core declares the layout used by Blob. Checks look
// at the core's side: how many state calls it got and which bytes came with them.
class HostileState : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreDescription description = BaseDescription();
        description.setUint32(DescriptionField::StateLayoutId, kLayoutId);
        description.setUint32(DescriptionField::StateLayoutVersion, kLayoutVersion);
        DescribeCoreOnce(description);
    }
    void SetUp() override
    {
        component_ = MakeComponent();
        Core().clearJournal();
    }

    // A state can reach the core through either opcode, so both are added up; zero means that
    // nothing got there by any of the two ways.
    static int32_t StateCallsToCore()
    {
        return Core().callCount(CoreOpcode::StateTransfer) + Core().callCount(CoreOpcode::LoadRawState);
    }
    static Bytes LastStateGivenToCore()
    {
        // The first call, without a buffer, only asks for the size; a negative answer is taken as
        // an empty state. The second call fills a buffer of exactly that size.
        Bytes given(static_cast<size_t>(std::max(Core().receivedState(nullptr, 0), 0)));
        Core().receivedState(given.data(), static_cast<int32_t>(given.size()));
        return given;
    }

    Steinberg::IPtr<VST3Plugin> component_;
};

TEST_F(HostileState, DamagedStreamsAreRefusedOrPassOnOnlyBytesTheyHeld)
{
    const std::vector<Bytes> cases = HostileStreams();
    size_t accepted = 0;
    size_t refused = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Bytes& bytes = cases[i];
        Core().clearJournal();
        HostileStream stream(bytes, {});
        const Steinberg::tresult result = component_->setState(&stream);
        // Any third result ends the test at once, so that one fault does not repeat through
        // thousands of cases.
        ASSERT_TRUE(result == kResultOk || result == kResultFalse) << "case " << i << ": " << result;
        (result == kResultOk ? accepted : refused) += 1;

        const int32_t calls = StateCallsToCore();
        ASSERT_LE(calls, 1) << "case " << i;
        if (calls == 1) {
            const Bytes given = LastStateGivenToCore();
            ASSERT_LE(given.size(), bytes.size()) << "case " << i;
            // The state must appear as one unbroken run within the stream. An empty state is found
            // at the beginning, which equals the end only when the stream is empty too, so an
            // empty stream must not lead to a call.
            ASSERT_NE(std::search(bytes.begin(), bytes.end(), given.begin(), given.end()), bytes.end())
                << "case " << i << ": the core got bytes the stream did not hold";
        }
    }
    // The mix reaches both outcomes; a reader that refused or took everything would not.
    EXPECT_GT(accepted, 100u);
    // With the check above, guards the test itself: if the generator or the reader changed so that
    // one outcome nearly vanished, the loop would still pass.
    EXPECT_GT(refused, 100u);
}

struct MisbehavingCase {
    const char* name;
    StreamMisbehaviour misbehaviour;
    Steinberg::tresult expected;
};

TEST_F(HostileState, StreamsThatLieAboutTheirBytesAreRefusedWithoutReachingTheCore)
{
    // This blob has 32 bytes. The first case subtracts them so that the claimed end is 0x7FFFFF00,
    // 255 below the largest int32, while the third goes well past that range.
    const Bytes blob = Blob(Pattern(7, 20));
    // The misbehaviours are filled in by position, so reordering the fields of StreamMisbehaviour
    // would change what these cases test.
    const MisbehavingCase cases[] = {
        {"claims 2 GB more than it holds", {0x7FFFFF00LL - static_cast<Steinberg::int64>(blob.size())}, kResultFalse},
        {"claims 1 GB more than it holds", {1LL << 30}, kResultFalse},
        {"claims past the int32 range", {1LL << 40}, kResultFalse},
        {"reports more bytes than asked", {0, 0, true}, kResultFalse},
        {"cannot tell its position", {0, 0, false, true}, kResultFalse},
        {"cannot seek", {0, 0, false, false, true}, kResultFalse},
    };
    for (const MisbehavingCase& c : cases) {
        Core().clearJournal();
        HostileStream stream(blob, c.misbehaviour);
        // Starts after the stream has been built, so the stream's own copy of the bytes is left
        // out of the measurement.
        AllocationCounter counter;
        EXPECT_EQ(component_->setState(&stream), c.expected) << c.name;
        // Memory follows the bytes that arrived, not the length the stream claimed.
        EXPECT_LT(counter.largestAllocation(), size_t{4} << 20) << c.name;
        EXPECT_EQ(StateCallsToCore(), 0) << c.name;
    }
}

TEST_F(HostileState, AStreamThatHandsOutOneByteAtATimeStillDeliversTheWholeState)
{
    const Bytes blob = Blob(Pattern(3, 33));
    // The 45 bytes need at least 45 reads, so a short read must not be taken for the end of the
    // stream.
    HostileStream stream(blob, {0, 1});
    ASSERT_EQ(component_->setState(&stream), kResultOk);
    EXPECT_EQ(Core().callCount(CoreOpcode::StateTransfer), 1);
    // The core gets the 33 bytes of payload alone, without the 12-byte header.
    EXPECT_EQ(LastStateGivenToCore(), Pattern(3, 33));
}

TEST_F(HostileState, StatesTooLargeForMemoryAreRefusedAndLoseNothingThatWasThere)
{
    const Bytes small = Pattern(5, 1000);
    const Bytes large = Pattern(9, 4 << 20);
    Steinberg::IPtr<Steinberg::MemoryStream> saved = Steinberg::owned(new Steinberg::MemoryStream);
    Core().setStatePayload(small.data(), static_cast<int32_t>(small.size()));
    ASSERT_EQ(component_->getState(saved), kResultOk);
    // Gives the core a known state first; the check at the end shows that the failed restore did
    // not replace it.
    HostileStream restored(Blob(small), {});
    ASSERT_EQ(component_->setState(&restored), kResultOk);
    // The streams for the limited part are made in advance, so their construction does not run
    // into the limit.
    HostileStream tooLarge(Blob(large), {});
    Steinberg::IPtr<Steinberg::MemoryStream> unsaved = Steinberg::owned(new Steinberg::MemoryStream);
    Steinberg::IPtr<Steinberg::MemoryStream> savedAgain = Steinberg::owned(new Steinberg::MemoryStream);
    Core().setStatePayload(large.data(), static_cast<int32_t>(large.size()));
    // Empties only the record of calls: the state received above has to survive this, as it is
    // compared later.
    Core().clearJournal();
    {
        // The limit is 1572864 bytes, between the 1012 of the small blob and the more than 4 MiB
        // of the large one. The block ends its lifetime before the checks that follow.
        const AllocationLimit limit(size_t{3} << 19);
        EXPECT_EQ(component_->getState(unsaved), Steinberg::kOutOfMemory);
        EXPECT_EQ(component_->setState(&tooLarge), Steinberg::kOutOfMemory);
        // What the earlier transfers left is still there to use without new memory.
        Core().setStatePayload(small.data(), static_cast<int32_t>(small.size()));
        EXPECT_EQ(component_->getState(savedAgain), kResultOk);
    }
    EXPECT_EQ(Core().callCount(CoreOpcode::LoadRawState), 0);
    EXPECT_EQ(LastStateGivenToCore(), small) << "the core's state stays the one it was given";
    Steinberg::int64 size = 0;
    savedAgain->tell(&size);
    // Writing began at zero, so the position is the number of bytes saved: 12 of header and 1000
    // of payload.
    EXPECT_EQ(size, static_cast<Steinberg::int64>(Blob(small).size()));
}

}  // namespace
