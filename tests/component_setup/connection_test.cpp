/*
 * Checks how the component deals with a connected peer and with a controller whose address arrives
 * in a message. The component sends its own address to the peer on connecting, and again when it
 * takes a controller. Tests read the addresses the peer recorded and the controller's reference
 * count, so a controller that is kept, ignored or released shows up as a change in numbers.
 */
#include <vector>

#include "component_support/component_harness.h"
#include "process_support/recording_controller.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "setup_support/recording_peer.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using SetupTest::RecordingPeer;

namespace {

class ComponentConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DescribeCoreOnce(BaseDescription()); }
    void SetUp() override
    {
        ASSERT_EQ(component->initialize(&host), kResultOk);
    }
    void TearDown() override { component->terminate(); }

    int64 componentAddress() const { return reinterpret_cast<intptr_t>(component.get()); }

    // The message id also serves as the attribute's key. The answer is kResultOk even for an
    // address the component ignores, so callers have to look at the reference count or the peer to
    // see what happened.
    void announce(int64 address, const char* id = "VST_EDIT_CONTROLLER_PTR")
    {
        HostMessage message;
        message.setMessageID(id);
        message.getAttributes()->setInt(id, address);
        EXPECT_EQ(component->notify(&message), kResultOk);
    }

    HostApplication host;  // allocates the component's messages
    IPtr<VST3Plugin> component = MakeComponent();
    IPtr<RecordingPeer> peer = owned(new RecordingPeer);
    IPtr<RecordingController> controller = owned(new RecordingController);
};

// Three connect calls give three different answers, yet each one sends the address to the stored
// peer, so the count ends at 3.
TEST_F(ComponentConnection, ConnectSendsTheComponentAddressEvenWhenAlreadyConnected)
{
    EXPECT_EQ(component->connect(peer), kResultOk);
    EXPECT_EQ(component->connect(peer), kResultFalse);
    EXPECT_EQ(peer->pluginAddresses, (std::vector<int64>{componentAddress(), componentAddress()}));
    // Whatever connect answers, the stored peer hears from the component again.
    EXPECT_EQ(component->connect(nullptr), kInvalidArgument);
    EXPECT_EQ(peer->pluginAddresses.size(), 3u);
}

TEST_F(ComponentConnection, WithoutAHostContextNothingIsSent)
{
    // Terminating takes away the host, which the component needs to allocate a message. Connecting
    // still succeeds without it.
    component->terminate();
    EXPECT_EQ(component->connect(peer), kResultOk);
    EXPECT_TRUE(peer->pluginAddresses.empty());
    component->disconnect(peer);
    // The component is initialized again so that TearDown terminates one in its usual state.
    component->initialize(&host);
}

// The first announcement adds one reference and one reply. The second adds neither, so the peer
// has two addresses in all: one from connect and one from taking the controller.
TEST_F(ComponentConnection, ANewControllerIsKeptAndAnsweredOnce)
{
    component->connect(peer);
    const int32 unheld = controller->getRefCount();
    announce(reinterpret_cast<intptr_t>(controller.get()));
    EXPECT_EQ(controller->getRefCount(), unheld + 1);
    announce(reinterpret_cast<intptr_t>(controller.get()));
    EXPECT_EQ(controller->getRefCount(), unheld + 1);
    EXPECT_EQ(peer->pluginAddresses, (std::vector<int64>{componentAddress(), componentAddress()}));
}

// Each bad announcement must leave the reference count alone and bring no reply. The single
// address the peer holds is the one sent by connect.
TEST_F(ComponentConnection, AddressesOfNoLiveControllerAreIgnored)
{
    component->connect(peer);
    const int32 unheld = controller->getRefCount();
    // A live component, an address inside the controller, no address at all, a wrong message.
    const int64 forged[] = {componentAddress(), reinterpret_cast<intptr_t>(controller.get()) + 8, 0};
    for (const int64 address : forged)
        announce(address);
    // Here the address is right and only the message id is wrong.
    announce(reinterpret_cast<intptr_t>(controller.get()), "VST_CONTROLLER_PTR");
    EXPECT_EQ(component->notify(nullptr), kResultOk);
    EXPECT_EQ(controller->getRefCount(), unheld);
    EXPECT_EQ(peer->pluginAddresses.size(), 1u);
}

TEST_F(ComponentConnection, AGoneControllersAddressIsIgnored)
{
    component->connect(peer);
    IPtr<RecordingController> gone = owned(new RecordingController);
    const int64 address = reinterpret_cast<intptr_t>(gone.get());
    // This drops the only reference, so the number kept in address now belongs to a destroyed
    // object.
    gone = nullptr;
    announce(address);
    // Only a controller that was taken is answered with the component's address.
    EXPECT_EQ(peer->pluginAddresses.size(), 1u);
    announce(reinterpret_cast<intptr_t>(controller.get()));
    EXPECT_EQ(peer->pluginAddresses.size(), 2u);
}

// A stranger is refused, yet the controller's count is back at its starting value after that call.
// The peer stays stored until it is named itself; then only the fixture's reference is left, and a
// second disconnect finds nothing to undo.
TEST_F(ComponentConnection, DisconnectReleasesTheControllerAndOnlyTheStoredPeer)
{
    IPtr<RecordingPeer> stranger = owned(new RecordingPeer);
    component->connect(peer);
    const int32 unheld = controller->getRefCount();
    announce(reinterpret_cast<intptr_t>(controller.get()));
    EXPECT_EQ(component->disconnect(stranger), kResultFalse);
    EXPECT_EQ(controller->getRefCount(), unheld);
    EXPECT_EQ(component->disconnect(peer), kResultOk);
    EXPECT_EQ(peer->getRefCount(), 1);
    EXPECT_EQ(component->disconnect(peer), kResultFalse);
}

TEST_F(ComponentConnection, TheControllerIsReleasedWhenTheComponentGoes)
{
    const int32 unheld = controller->getRefCount();
    announce(reinterpret_cast<intptr_t>(controller.get()));
    component->terminate();
    component = nullptr;
    EXPECT_EQ(controller->getRefCount(), unheld);
    // TearDown calls terminate through this pointer, so it may not stay null.
    component = MakeComponent();
    component->initialize(&host);
}

}  // namespace
