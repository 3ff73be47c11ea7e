// Both demo cores' saved state: a round trip into a new instance, and data that must be refused
// without touching the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>

#include "demo_core_host.h"
#include "qvcore/state_records.h"

using namespace qvcore;

namespace {

using Bytes = std::vector<uint8_t>;

// A value of each parameter away from its default: 30 % into the range, whole for steps.
float Unusual(const ParameterDescription& parameter)
{
    float value = parameter.minimum + 0.3f * (parameter.maximum - parameter.minimum);
    // A stepped value whose rounded result is the default moves to the maximum instead: in a 0 to
    // 1 switch with default 0, 0.3 rounds to 0, so 1 is used.
    if (parameter.valueKind != 0)
        value = std::round(value) == parameter.defaultValue ? parameter.maximum : std::round(value);
    return value;
}

void PutUint32(Bytes& bytes, size_t offset, uint32_t value)
{
    // The value is written in the machine's own byte order and at any alignment. Nothing checks
    // the range: offset + 4 must not exceed the size.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Takes the bytes by value, so the caller's state stays intact and can be spoiled again in another
// way.
Bytes WithUint32(Bytes bytes, size_t offset, uint32_t value)
{
    PutUint32(bytes, offset, value);
    return bytes;
}

uint32_t Uint32At(const Bytes& bytes, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Runs each test once per core file. SetUp moves the parameters off their defaults and saves the
// result, so a test can tell a loaded value from one that was never touched.
class CoreState : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core.opened());
        parameters = core.parameterDescriptions();
        ASSERT_FALSE(parameters.empty());
        for (size_t index = 0; index < parameters.size(); ++index)
            core.setParameter(static_cast<int32_t>(index), Unusual(parameters[index]));
        ASSERT_TRUE(core.saveState(saved));
    }

    // Compares floats exactly, since a saved value must come back bit for bit. The expected value
    // is asked for by parameter index.
    void expectValues(DemoCoreHost& host, const std::function<float(size_t)>& expected)
    {
        for (size_t index = 0; index < parameters.size(); ++index)
            EXPECT_EQ(host.parameter(static_cast<int32_t>(index)), expected(index)) << parameters[index].name;
    }

    DemoCoreHost core{GetParam()};
    std::vector<ParameterDescription> parameters;
    Bytes saved;
};

TEST_P(CoreState, RoundTripsIntoANewInstance)
{
    DemoCoreHost restored(GetParam());
    ASSERT_TRUE(restored.loadState(saved));
    expectValues(restored, [this](size_t index) { return Unusual(parameters[index]); });
    // Saving the restored instance must give the same bytes, which also catches anything in the
    // state that depends on the instance or on earlier calls.
    Bytes again;
    ASSERT_TRUE(restored.saveState(again));
    EXPECT_EQ(again, saved);
}

// The hook hands its blob over whole when the version is not the current one: an older one is the
// core's to read, a newer one may mean something else and leaves the settings as they were.
TEST_P(CoreState, TakesTheHooksWholeBlobOfAnOlderLayoutVersionAndRefusesANewerOne)
{
    CoreDescription description{};
    ASSERT_EQ(core.describe(PluginFormat::Vst3, description), 0);
    const uint32_t current = description.stateLayoutVersion();
    ASSERT_GT(current, 0u);
    const struct {
        const char* name;
        uint32_t version;
        bool taken;
    } cases[] = {{"older", current - 1, true}, {"newer", current + 1, false}};
    for (const auto& c : cases) {
        Bytes blob(12);
        PutUint32(blob, 0, description.stateLayoutId());
        PutUint32(blob, 4, c.version);
        PutUint32(blob, 8, static_cast<uint32_t>(saved.size()));
        std::copy(saved.begin(), saved.end(), std::back_inserter(blob));
        DemoCoreHost restored(GetParam());
        EXPECT_EQ(restored.loadRawState(blob), c.taken) << c.name;
        expectValues(restored, [&](size_t index) {
            return c.taken ? Unusual(parameters[index]) : parameters[index].defaultValue;
        });
    }
}

TEST_P(CoreState, OlderStateWithFewerValuesLeavesTheRestAtTheirDefaults)
{
    // Keeps the 12-byte header and one 4-byte value, then sets the count at offset 8 to 1 so that
    // count and length agree.
    Bytes older(saved.begin(), saved.begin() + 12 + 4);
    PutUint32(older, 8, 1);
    DemoCoreHost restored(GetParam());
    // Parameter 1 is moved first so that a load which merely skipped the absent values would fail:
    // they have to return to their defaults.
    restored.setParameter(1, Unusual(parameters[1]));
    ASSERT_TRUE(restored.loadState(older));
    expectValues(restored, [this](size_t index) {
        return index == 0 ? Unusual(parameters[0]) : parameters[index].defaultValue;
    });
}

TEST_P(CoreState, WritingIntoATooSmallBufferFails)
{
    // One byte less than the state needs. The core knows the room only from payloadSize, and it
    // must report the failure in the record's failed field.
    Bytes buffer(saved.size() - 1);
    StateTransferRecord write{};
    write.request = static_cast<int32_t>(StateTransferRequest::WritePayload);
    write.payloadSize = static_cast<int32_t>(buffer.size());
    write.payload = buffer.data();
    core.call(CoreOpcode::StateTransfer, &write);
    EXPECT_NE(write.failed, 0);
}

struct BadState {
    const char* what;
    std::function<Bytes(Bytes)> spoil;
};

// A fixture class of its own gives the refusal test its own suite, with the SetUp and saved state
// of CoreState.
class CoreStateRefusal : public CoreState {
protected:
    static const std::vector<BadState>& cases()
    {
        // Each entry spoils a copy of a good state in one way. 11 bytes is one short of the
        // header. The overflowing count times 4 is 0x10000000C, which 32-bit arithmetic cuts to
        // 12, a length that looks plausible.
        static const std::vector<BadState> bad{
            {"empty", [](Bytes) { return Bytes{}; }},
            {"shorter than the header", [](Bytes state) { return Bytes(state.begin(), state.begin() + 11); }},
            {"another magic", [](Bytes state) { return WithUint32(state, 0, Uint32At(state, 0) ^ 1); }},
            {"an unknown version", [](Bytes state) { return WithUint32(state, 4, Uint32At(state, 4) + 1); }},
            {"more values counted than present", [](Bytes state) { return WithUint32(state, 8, Uint32At(state, 8) + 1); }},
            {"a value cut short", [](Bytes state) { return Bytes(state.begin(), state.end() - 1); }},
            {"a count that overflows", [](Bytes state) { return WithUint32(state, 8, 0x40000003u); }},
        };
        return bad;
    }
};

TEST_P(CoreStateRefusal, RefusesBadDataAndKeepsTheSettings)
{
    for (const BadState& bad : cases()) {
        SCOPED_TRACE(bad.what);
        const Bytes spoiled = bad.spoil(saved);
        // A new instance per case starts at the defaults. The saved values differ from those, so a
        // load that applied some of them before refusing would show.
        DemoCoreHost target(GetParam());
        EXPECT_FALSE(target.loadState(spoiled));
        EXPECT_FALSE(target.loadRawState(spoiled));
        expectValues(target, [this](size_t index) { return parameters[index].defaultValue; });
    }
}

// Googletest does not pass instantiations on to derived fixtures, so both suites need a line here.
INSTANTIATE_TEST_SUITE_P(Cores, CoreState, ::testing::Values(kDemoEffectFile, kDemoSynthFile));
INSTANTIATE_TEST_SUITE_P(Cores, CoreStateRefusal, ::testing::Values(kDemoEffectFile, kDemoSynthFile));

}  // namespace
