/*
 * Shares one test core among the hook instance tests: it is loaded on first use, described when a
 * suite starts and reset before each test. Core() gives access to its controls, and
 * RequestsToCore() picks the hook's own requests out of a journal that also records callbacks. The
 * description must be set before DescribeCore first runs, because later calls do not ask the core
 * again.
 */
#include "hook_instance_fixture.h"

#include "hook/description_cache.h"

using namespace qvcore;

namespace {

TestCoreClient& Client()
{
    static TestCoreClient client;
    return client;
}

CoreDescription MonoAuxiliaryDescription()
{
    CoreDescription description{};
    // Hooks opened in these tests report monoAuxiliary() as true because of this field.
    description.setInt32(DescriptionField::AuxInputsAsOneChannel, 1);
    description.setUint32(DescriptionField::StateLayoutId, kStateLayoutId);
    description.setUint32(DescriptionField::StateLayoutVersion, kStateLayoutVersion);
    return description;
}

}  // namespace

const TestCoreControl& Core() { return Client().control(); }

std::vector<TestCoreCall> RequestsToCore()
{
    std::vector<TestCoreCall> requests;
    for (const TestCoreCall& call : Client().journal()) {
        if (call.direction == TestCoreDirection::ToCore) {
            requests.push_back(call);
        }
    }
    return requests;
}

void HookInstanceTest::SetUpTestSuite()
{
    ASSERT_TRUE(Client().loaded());
    const CoreDescription description = MonoAuxiliaryDescription();
    Core().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    // The description is asked for once per process; ask now so that tests see only their own requests.
    ASSERT_TRUE(DescribeCore(static_cast<int32_t>(PluginFormat::Vst3)).isValid());
}

void HookInstanceTest::SetUp()
{
    Core().reset();
    Core().clearJournal();
}
