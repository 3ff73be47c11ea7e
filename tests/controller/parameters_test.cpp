// Parameter questions as a host asks them, with the component connected and without one.
#include <cmath>
#include <functional>
#include <string>

#include "controller/controller_fixture.h"
#include "hook/thread_number.h"
#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/common/memorystream.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ControllerTest {
namespace {

// Takes a fixed 128-character SDK text and gives an ordinary string, so that expectations can
// compare with plain literals and print readable failures.
std::string Utf8(const String128 text)
{
    // The temporary String owns the characters that text8 points at and dies at the end of this
    // statement, so the copy into std::string has to be made in the same expression.
    return std::string(String(text).text8());
}

// Answers that need no component and must not change when there is one.
struct FixedAnswer {
    const char* name;
    // Takes the controller as an argument instead of capturing one, which lets the same entry run
    // against a lone controller and against a connected one.
    std::function<tresult(VST3EditController&)> ask;
    tresult expected;
};

// Both fixtures walk this table from top to bottom on a single controller, so an entry must not
// leave anything behind that would change the answer of a later one.
const FixedAnswer kFixedAnswers[] = {
    {"setParamNormalized of a core parameter", [](VST3EditController& c) { return c.setParamNormalized(0, 0.5); }, kResultFalse},
    {"setParamNormalized of a proxy", [](VST3EditController& c) { return c.setParamNormalized(kCoreParameters, 1.0); }, kResultFalse},
    {"setParamNormalized past the table", [](VST3EditController& c) { return c.setParamNormalized(9999, 0.0); }, kResultFalse},
    {"getParamValueByString of a list parameter",
     [](VST3EditController& c) {
         // "Mid" is a text parameter 2 really shows, at 0.5, so the refusal is not caused by an
         // unknown text.
         String128 text{};
         UString(text, 128).fromAscii("Mid");
         // No normalized value is negative, so -1 still standing after the call proves that
         // nothing was written. Had the call written a value, the entry would return
         // kInternalError, which differs from the expected kResultFalse and fails the test.
         ParamValue value = -1;
         const tresult result = c.getParamValueByString(2, text, value);
         return value == -1 ? result : kInternalError;  // nothing written either
     },
     kResultFalse},
    {"getParamValueByString of a number",
     [](VST3EditController& c) {
         // 5 lies within the plain range of parameter 0, where 0.25 normalized is 2.5 plain, so
         // the number is not refused for being out of range.
         String128 text{};
         UString(text, 128).fromAscii("5");
         ParamValue value = 0;
         return c.getParamValueByString(0, text, value);
     },
     kResultFalse},
    {"setState with an empty stream", [](VST3EditController& c) { return c.setState(owned(new MemoryStream)); }, kResultOk},
    {"setState without a stream", [](VST3EditController& c) { return c.setState(nullptr); }, kResultOk},
    {"setComponentState without a stream", [](VST3EditController& c) { return c.setComponentState(nullptr); }, kResultOk},
};

// The controller here is created but neither initialized nor connected; a test that needs a host
// context initializes it itself.
class ControllerAlone : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DescribeCoreOnce(MidiEffect());
        ScriptMidiEffect();
    }
    // The core and its journal are shared by the tests, so calls left from an earlier one would
    // otherwise make the checks for an empty request list fail.
    void SetUp() override { Core().clearJournal(); }

    // GoogleTest builds a new fixture object for each test, so a context or selected unit set in
    // one test does not carry over to the next.
    IPtr<VST3EditController> controller = MakeController();
};

TEST_F(ControllerAlone, GivesTheNeutralAnswers)
{
    EXPECT_EQ(controller->getParameterCount(), 0);
    ParameterInfo info{};
    // A marker: a refused getParameterInfo must leave the caller's record as it was, so 77 has to
    // survive.
    info.id = 77;
    EXPECT_EQ(controller->getParameterInfo(0, info), kResultFalse);
    EXPECT_EQ(info.id, 77u);
    EXPECT_EQ(controller->getParamNormalized(0), 0.0);
    String128 text{};
    EXPECT_EQ(controller->getParamStringByValue(0, 0.5, text), kResultFalse);
    // Without a component the conversions hand the value back.
    const struct {
        // The last case pairs a tag past the table with 7.5, outside 0..1, to show that the value
        // is neither looked up nor clamped.
        ParamID tag;
        ParamValue value;
    } conversions[] = {{3, 0.25}, {0, 0.8}, {kCoreParameters + kProxies, 7.5}};
    for (const auto& c : conversions) {
        EXPECT_EQ(controller->normalizedParamToPlain(c.tag, c.value), c.value) << c.tag;
        EXPECT_EQ(controller->plainParamToNormalized(c.tag, c.value), c.value) << c.tag;
    }
    EXPECT_EQ(controller->createView(ViewType::kEditor), nullptr);
    EXPECT_TRUE(RequestsToCore().empty());
}

TEST_F(ControllerAlone, FixedAnswersHoldWithoutAComponent)
{
    for (const FixedAnswer& answer : kFixedAnswers)
        EXPECT_EQ(answer.ask(*controller), answer.expected) << answer.name;
}

TEST_F(ControllerAlone, ASecondInitializeKeepsTheFirstContext)
{
    Vst::HostApplication first;
    Vst::HostApplication second;
    EXPECT_EQ(controller->initialize(&first), kResultOk);
    EXPECT_EQ(controller->initialize(&second), kResultFalse);
    // The refusal alone would not show that the first context survived, so the stored pointer is
    // compared as well.
    EXPECT_EQ(controller->getHostContext(), static_cast<FUnknown*>(&first));
    // After terminate the controller may be initialized again.
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(controller->getHostContext(), nullptr);
    EXPECT_EQ(controller->initialize(&second), kResultOk);
    // Both hosts are locals of this test while the controller, a fixture member, outlives them, so
    // it has to let go of its context before they are destroyed.
    controller->terminate();
    EXPECT_TRUE(RequestsToCore().empty());
}

TEST_F(ControllerAlone, UnitsAndProgramListsAreEmpty)
{
    UnitInfo unit{};
    ProgramListInfo list{};
    String128 name{};
    for (const int32 index : {0, 1, -1}) {
        EXPECT_EQ(controller->getUnitInfo(index, unit), kResultFalse) << index;
        EXPECT_EQ(controller->getProgramListInfo(index, list), kResultFalse) << index;
        EXPECT_EQ(controller->getProgramName(index, 0, name), kResultFalse) << index;
    }
    EXPECT_EQ(controller->getUnitCount(), 0);
    EXPECT_EQ(controller->getProgramListCount(), 0);
    EXPECT_EQ(controller->getSelectedUnit(), kRootUnitId);
    // The selection is stored without being checked against the unit count: 5 is accepted and read
    // back although there are no units.
    EXPECT_EQ(controller->selectUnit(5), kResultOk);
    EXPECT_EQ(controller->getSelectedUnit(), 5);
}

class ControllerWithComponent : public MidiEffectInstance {
protected:
    // Every request for a current value the core received since the journal was cleared.
    static std::vector<TestCoreCall> ValueRequests() { return RequestsToCore(CoreOpcode::GetParameterValue); }

    // The core answers value requests with this plain value.
    static void CoreValueIs(float plain) { Core().setRecordBytes(CoreOpcode::GetParameterValue, 4, &plain, sizeof plain); }
};

TEST_F(ControllerWithComponent, CountsTheCoreParametersAndTheProxies)
{
    EXPECT_EQ(controller->getParameterCount(), static_cast<int32>(kCoreParameters + kProxies));
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(1, info), kResultOk);
    EXPECT_EQ(info.id, 1u);
    EXPECT_EQ(Utf8(info.title), "Mix");
    // Valid indexes end one below the count, so the count itself is the first one refused.
    for (const int32 outside : {static_cast<int32>(kCoreParameters + kProxies), -1})
        EXPECT_EQ(controller->getParameterInfo(outside, info), kResultFalse) << outside;
}

TEST_F(ControllerWithComponent, FixedAnswersHoldWithAComponent)
{
    for (const FixedAnswer& answer : kFixedAnswers)
        EXPECT_EQ(answer.ask(*controller), answer.expected) << answer.name;
    // Neither the state calls nor the refused ones reach the core.
    EXPECT_TRUE(RequestsToCore().empty());
}

TEST_F(ControllerWithComponent, GetStateWritesNothing)
{
    // The stream starts empty, so a size of zero after a successful getState shows that the
    // controller has no state of its own to save.
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    EXPECT_EQ(controller->getState(stream), kResultOk);
    EXPECT_EQ(stream->getSize(), 0);
}

TEST_F(ControllerWithComponent, ValueTextsComeFromTheTable)
{
    String128 text{};
    ASSERT_EQ(controller->getParamStringByValue(2, 0.5, text), kResultOk);
    EXPECT_EQ(Utf8(text), "Mid");
    // The text buffer is reused and still holds "Mid"; the ASSERT ends the test if the call fails,
    // before the old text could be compared.
    ASSERT_EQ(controller->getParamStringByValue(2, 1.0, text), kResultOk);
    EXPECT_EQ(Utf8(text), "High");
    EXPECT_EQ(controller->getParamStringByValue(kCoreParameters + kProxies, 0.5, text), kResultFalse);
}

TEST_F(ControllerWithComponent, ConversionsUseTheEntryAtSinglePrecision)
{
    const ParamID pastTheTable = kCoreParameters + kProxies;
    struct Case {
        ParamID tag;
        ParamValue normalized;
        ParamValue plain;
    };
    // Parameter 0 is scaled by ten, so 0.25 gives 2.5. Mix runs from -1 to 1, so 0.75 gives -1 +
    // 0.75 * 2 = 0.5. These numbers are exact in single precision, which is why plain equality
    // works in both directions.
    const Case cases[] = {
        {0, 0.25, 2.5},
        {1, 0.75, 0.5},
        {1, 0.0, -1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controller->normalizedParamToPlain(c.tag, c.normalized), c.plain) << c.tag;
        EXPECT_EQ(controller->plainParamToNormalized(c.tag, c.plain), c.normalized) << c.tag;
    }
    // With a component, a tag past the table converts to 1.0 in both directions; without one the
    // same tag hands its value back.
    EXPECT_EQ(controller->normalizedParamToPlain(pastTheTable, 0.5), 1.0);
    EXPECT_EQ(controller->plainParamToNormalized(pastTheTable, 0.5), 1.0);

    // 0.3 and a double a hair above it are the same float, and so give the same plain value of
    // Mix (-1..1), which is the float computation's rather than the double one's.
    const ParamValue plain = controller->normalizedParamToPlain(1, 0.3);
    EXPECT_EQ(controller->normalizedParamToPlain(1, 0.3 + 1e-12), plain);
    EXPECT_EQ(plain, static_cast<double>(-1.0f + 0.3f * 2.0f));
    // Keeps the comparison above meaningful: if both precisions gave the same number, it could not
    // tell which one was used.
    EXPECT_NE(plain, -1.0 + 0.3 * 2.0);
    EXPECT_TRUE(RequestsToCore().empty());
}

TEST_F(ControllerWithComponent, CurrentValuesAreAskedOfTheCore)
{
    // The core answers in plain values and the controller normalizes them: 7.5 / 10 = 0.75 here,
    // and (0.5 + 1) / 2 = 0.75 for Mix below. Equal results from different plain values show that
    // each parameter's own range is applied.
    CoreValueIs(7.5f);
    EXPECT_EQ(controller->getParamNormalized(0), 0.75);
    CoreValueIs(0.5f);
    EXPECT_EQ(controller->getParamNormalized(1), 0.75);
    const std::vector<TestCoreCall> requests = ValueRequests();
    ASSERT_EQ(requests.size(), 2u);
    for (size_t i = 0; i < requests.size(); ++i) {
        const ParameterValueRecord record = requests[i].recordAs<ParameterValueRecord>();
        EXPECT_EQ(record.index, static_cast<int32_t>(i));
        EXPECT_EQ(record.value, 0.0f);  // as it arrived
        EXPECT_EQ(requests[i].arg, 0u);  // no view has recorded a UI thread
    }
}

TEST_F(ControllerWithComponent, ProxiesAndTagsPastTheTableAreNotAskedOfTheCore)
{
    // Were the core asked by mistake, this value would spoil the expected answers as well as leave
    // a request in the journal.
    CoreValueIs(7.5f);
    EXPECT_EQ(controller->getParamNormalized(kCoreParameters), 0.0);
    // The centre 8192 of 0..16383 is about 0.50003, not 0.5, and the tolerance is tight enough to
    // tell the two apart.
    EXPECT_NEAR(controller->getParamNormalized(kCoreParameters + kProxies - 1), 8192.0 / 16383.0, 1e-6);  // pitch bend
    EXPECT_EQ(controller->getParamNormalized(kCoreParameters + kProxies), 1.0);
    EXPECT_TRUE(ValueRequests().empty());
}

// A host's "reset parameters" sends every default: controllers and channel pressure at rest, pitch
// bend at its centre; and what the host reads back afterwards is that default.
TEST_F(ControllerWithComponent, AResetSendsEveryProxyItsRestingValueAndReadsItBack)
{
    for (uint32_t n = 0; n < kProxies; ++n) {
        const ParamID tag = kCoreParameters + n;
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(static_cast<int32>(tag), info), kResultOk) << n;
        // Number 129 is the last proxy, pitch bend; the others rest at zero.
        const double resting = n == 129 ? 8192.0 / 16383.0 : 0.0;
        EXPECT_NEAR(info.defaultNormalizedValue, resting, 1e-6) << "proxy " << n;
        EXPECT_NEAR(controller->getParamNormalized(tag), info.defaultNormalizedValue, 1e-6) << "proxy " << n;
        const double plain = controller->normalizedParamToPlain(tag, info.defaultNormalizedValue);
        // Neighbouring floats just above 8192 lie about 0.00098 apart, so this tolerance allows
        // for one step of single-precision rounding.
        EXPECT_NEAR(plain, n == 129 ? 8192.0 : 0.0, 1e-3) << "proxy " << n;
    }
}

TEST_F(ControllerWithComponent, AValueTheCoreRefusesReadsAsPlainZero)
{
    CoreValueIs(7.5f);  // written, but the answer says the core failed
    Core().setAnswer(CoreOpcode::GetParameterValue, 1);
    EXPECT_EQ(controller->getParamNormalized(0), 0.0);
    // The zero that replaces a refused answer is a plain value and is still normalized: for Mix,
    // (0 + 1) / 2 = 0.5.
    EXPECT_EQ(controller->getParamNormalized(1), 0.5);
}

TEST_F(ControllerWithComponent, RequestsFromTheRecordedUiThreadAreFlagged)
{
    // The flag comes from comparing thread numbers, so recording the test's own thread makes the
    // first request count as one from the UI thread.
    component->setUiThread(CurrentThreadNumber());
    controller->getParamNormalized(0);
    // Any other number will do; the second request comes from the same thread as before but no
    // longer matches, so it arrives unflagged.
    component->setUiThread(CurrentThreadNumber() + 1);
    controller->getParamNormalized(0);
    const std::vector<TestCoreCall> requests = ValueRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].arg, 1u);
    EXPECT_EQ(requests[1].arg, 0u);
}

TEST_F(ControllerWithComponent, AfterDisconnectTheAnswersAreNeutralAgain)
{
    // Only the controller's side of the connection is undone. The component still exists, so the
    // neutral answers depend on the controller's own link to it.
    controller->disconnect(component);
    EXPECT_EQ(controller->getParameterCount(), 0);
    EXPECT_EQ(controller->getParamNormalized(0), 0.0);
    EXPECT_EQ(controller->normalizedParamToPlain(3, 0.25), 0.25);
    EXPECT_TRUE(RequestsToCore().empty());
}

}  // namespace
}  // namespace ControllerTest
