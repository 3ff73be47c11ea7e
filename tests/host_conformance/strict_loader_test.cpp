// Hosts with a VST 3 loader of their own (Carla's plug-in and its scanner): the module entry and
// exit every framework exports, a host application that cannot make messages, and a controller
// asked before it is connected.
#include <gtest/gtest.h>

#include "product_fixture.h"
#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Conformance {
namespace {

// A host application that makes no objects: Carla's scanner answers every createInstance so.
class NoMessageHost : public HostApplication {
public:
    tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        ++refusedCreations;
        return kResultFalse;
    }
    int refusedCreations = 0;
};

// What a scanner lists of a product: its parameters and whether it has an editor.
struct Listing {
    std::vector<std::u16string> parameters;
    bool editor = false;
    bool operator==(const Listing& other) const { return parameters == other.parameters && editor == other.editor; }
};

Listing ListingOf(HostedPlugin& plugin)
{
    Listing listing;
    if (!plugin.controller)
        return listing;
    for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        if (plugin.controller->getParameterInfo(i, info) == kResultOk)
            listing.parameters.emplace_back(reinterpret_cast<const char16_t*>(info.title));
    }
    IPtr<IPlugView> view = owned(plugin.controller->createView(ViewType::kEditor));
    listing.editor = view != nullptr;
    return listing;
}

using StrictLoader = ProductTest;

TEST_P(StrictLoader, ExportsTheModuleEntryAndExitAndEitherMayBeCalledAnyTimes)
{
    using EntryFn = bool (*)();
    const auto initDll = reinterpret_cast<EntryFn>(GetProcAddress(loaded->module(), "InitDll"));
    const auto exitDll = reinterpret_cast<EntryFn>(GetProcAddress(loaded->module(), "ExitDll"));
    ASSERT_NE(initDll, nullptr) << "a loader that requires InitDll says \"Not a VST3 plugin\"";
    ASSERT_NE(exitDll, nullptr);
    // The factory was asked for already (as a host that calls InitDll late); then every order.
    EXPECT_TRUE(initDll());
    EXPECT_TRUE(initDll());
    const int32 classes = loaded->factory().countClasses();
    EXPECT_TRUE(exitDll());
    EXPECT_TRUE(exitDll());
    EXPECT_TRUE(initDll());
    EXPECT_EQ(loaded->factory().countClasses(), classes);
    HostApplication host;
    HostedPlugin plugin(*loaded, &host);
    EXPECT_TRUE(plugin.ready());
    EXPECT_TRUE(exitDll());
}

TEST_P(StrictLoader, AHostThatCannotMakeMessagesListsWhatAnyOtherHostLists)
{
    HostApplication ordinary;
    Listing expected;
    {
        HostedPlugin plugin(*loaded, &ordinary);
        ASSERT_TRUE(plugin.ready());
        expected = ListingOf(plugin);
    }
    NoMessageHost scanner;
    HostedPlugin plugin(*loaded, &scanner);
    ASSERT_TRUE(plugin.ready());
    EXPECT_GT(scanner.refusedCreations, 0) << "the module never asked the host for a message";
    EXPECT_EQ(ListingOf(plugin).parameters, expected.parameters);
    EXPECT_EQ(ListingOf(plugin).editor, expected.editor);
}

TEST_P(StrictLoader, AControllerAskedBeforeItIsConnectedAnswersAndThenListsItsComponentsParameters)
{
    HostApplication host;
    HostedPlugin plugin(*loaded, &host, false);
    ASSERT_TRUE(plugin.ready());
    if (!plugin.controller)
        return;
    const int32 before = plugin.controller->getParameterCount();
    EXPECT_GE(before, 0);
    for (int32 i = 0; i < before; ++i) {
        ParameterInfo info{};
        EXPECT_EQ(plugin.controller->getParameterInfo(i, info), kResultOk);
    }
    ParameterInfo info{};
    EXPECT_NE(plugin.controller->getParameterInfo(before, info), kResultOk);
    IPtr<IPlugView> early = owned(plugin.controller->createView(ViewType::kEditor));
    early = nullptr;

    plugin.connect();
    HostApplication other;
    HostedPlugin reference(*loaded, &other);
    EXPECT_EQ(ListingOf(plugin), ListingOf(reference));
}

INSTANTIATE_TEST_SUITE_P(Products, StrictLoader, ::testing::ValuesIn(ConformanceProducts()), ProductLabel);

}  // namespace
}  // namespace Conformance
