// How controller and component find each other: the announcements the controller sends, and the
// component addresses it accepts (only those of live components of this module).
#include <cstring>
#include <string>
#include <vector>

#include "controller/controller_fixture.h"
#include "hook/thread_number.h"
#include "pluginterfaces/vst/ivstmessage.h"

using namespace qvcore;

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace ControllerTest {
namespace {

// The controller's peer as a host sees it: keeps the id and address of every message.
class AnnouncementPeer : public FObject, public IConnectionPoint {
public:
    // The address is kept as the plain number that was sent, so comparing announcements never
    // follows a pointer.
    struct Announcement {
        std::string id;
        int64 address;
        bool operator==(const Announcement& other) const { return id == other.id && address == other.address; }
    };

    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* message) override
    {
        // Stays 0 when the message lacks the attribute, so a message of another kind is still
        // recorded but cannot equal an expected announcement.
        int64 address = 0;
        message->getAttributes()->getInt("VST_EDIT_CONTROLLER_PTR", address);
        received.push_back({message->getMessageID(), address});
        return kResultOk;
    }

    std::vector<Announcement> received;

    OBJ_METHODS(AnnouncementPeer, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(IConnectionPoint)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)
};

// A connection point of the host's own, in the pattern of the SDK's hosting helpers: it holds
// the object it stands for and, from connect on, the destination it forwards messages to. A
// disconnect from its own object is refused, so that object's terminate leaves it connected.
class ForwardingProxy : public FObject, public IConnectionPoint {
public:
    explicit ForwardingProxy(IConnectionPoint* source) : source_(source) {}

    tresult PLUGIN_API connect(IConnectionPoint* other) override
    {
        if (other == nullptr)
            return kInvalidArgument;
        if (destination_)
            return kResultFalse;
        // Set before the source is connected, because the source may send its announcement from
        // inside connect, and notify forwards only while a destination is set. A failed connect
        // takes it back.
        destination_ = other;
        const tresult result = source_->connect(this);
        if (result != kResultOk)
            destination_ = nullptr;
        return result;
    }
    tresult PLUGIN_API disconnect(IConnectionPoint* other) override
    {
        if (other == nullptr || other != destination_)
            return kInvalidArgument;
        // The source was connected to this proxy and not to the destination, so it has to be
        // disconnected from the proxy too.
        source_->disconnect(this);
        destination_ = nullptr;
        return kResultOk;
    }
    tresult PLUGIN_API notify(IMessage* message) override
    {
        return destination_ ? destination_->notify(message) : kResultFalse;
    }

    OBJ_METHODS(ForwardingProxy, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(IConnectionPoint)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    // Both are counted references: a proxy that is still alive keeps both ends alive, which the
    // reference counts in the tests have to allow for.
    IPtr<IConnectionPoint> source_;
    IPtr<IConnectionPoint> destination_;
};

// A peer that keeps a reference to every message it is sent, as a host that forwards messages
// later does.
class KeepingPeer : public FObject, public IConnectionPoint {
public:
    // Gives back the reference notify took for each message. A test that releases a message itself
    // must empty the list first, or the message is released twice.
    ~KeepingPeer() override
    {
        for (IMessage* message : kept)
            message->release();
    }
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* message) override
    {
        // The sender may release its message as soon as notify returns, so the pointer stays valid
        // only through this extra reference.
        message->addRef();
        kept.push_back(message);
        return kResultOk;
    }

    std::vector<IMessage*> kept;

    OBJ_METHODS(KeepingPeer, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(IConnectionPoint)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)
};

// A host application that makes no objects, messages included (some scanners).
class NoMessageHost : public HostApplication {
public:
    tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        return kResultFalse;
    }
};

// The identifier serves both as the message's id and as the name of its attribute. The result is
// kResultOk for refused addresses as well, so a test has to look at hasComponent or at reference
// counts to see what happened.
void Announce(VST3EditController& controller, const char* id, int64 address)
{
    HostMessage message;
    message.setMessageID(id);
    message.getAttributes()->setInt(id, address);
    EXPECT_EQ(controller.notify(&message), kResultOk);
}

// The step through intptr_t turns the pointer into an integer of its own width before it is
// widened to the 64 bits of the attribute.
int64 AddressOf(const void* object) { return reinterpret_cast<intptr_t>(object); }

// Each test gets a controller, a peer and a component of its own, neither initialized nor
// connected. The core's description and scripts are set once for the whole suite.
class ControllerConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DescribeCoreOnce(MidiEffect());
        ScriptMidiEffect();
    }

    // Whether the controller answers from a component's table.
    bool hasComponent() { return controller->getParameterCount() != 0; }

    std::vector<AnnouncementPeer::Announcement> ownAnnouncements(size_t count) const
    {
        return std::vector<AnnouncementPeer::Announcement>(count, {"VST_EDIT_CONTROLLER_PTR", AddressOf(controller.get())});
    }

    HostApplication host;
    IPtr<VST3EditController> controller = MakeController();
    IPtr<AnnouncementPeer> peer = owned(new AnnouncementPeer);
    IPtr<VST3Plugin> component = MakeComponent();
};

TEST_F(ControllerConnection, ConnectBeforeInitializeStoresThePeerAndSendsNothing)
{
    // The peer is stored although nothing was sent: the disconnect below succeeds, which it does
    // only for the stored peer.
    EXPECT_EQ(controller->connect(peer), kResultOk);
    EXPECT_TRUE(peer->received.empty());
    EXPECT_EQ(controller->disconnect(peer), kResultOk);
}

TEST_F(ControllerConnection, EveryConnectAnnouncesTheControllerToTheStoredPeer)
{
    controller->initialize(&host);
    EXPECT_EQ(controller->connect(peer), kResultOk);
    // The second connect is refused because a peer is already stored, and the null one as an
    // invalid argument. Both still announce the controller to the stored peer, so three calls give
    // three messages.
    EXPECT_EQ(controller->connect(peer), kResultFalse);
    EXPECT_EQ(controller->connect(nullptr), kInvalidArgument);
    EXPECT_EQ(peer->received, ownAnnouncements(3));
    EXPECT_EQ(controller->disconnect(peer), kResultOk);
    // Only the fixture's own pointer is left, so the refused second connect took no reference that
    // stays behind.
    EXPECT_EQ(peer->getRefCount(), 1);
    // Without a peer there is nobody to tell.
    EXPECT_EQ(controller->connect(nullptr), kInvalidArgument);
    EXPECT_EQ(peer->received.size(), 3u);
    controller->terminate();
}

TEST_F(ControllerConnection, AcceptsALiveComponentAndHoldsIt)
{
    // Taken as the baseline, so the checks below count only what the controller adds or gives
    // back.
    const int32 unheld = component->getRefCount();
    Announce(*controller, "VST_PLUGIN_PTR", AddressOf(component.get()));
    EXPECT_TRUE(hasComponent());
    EXPECT_EQ(component->getRefCount(), unheld + 1);
    // Announcing the held component again must not add a reference: the controller releases one
    // when it goes, and a second would keep the component alive for good.
    Announce(*controller, "VST_PLUGIN_PTR", AddressOf(component.get()));
    EXPECT_EQ(component->getRefCount(), unheld + 1);
    controller = nullptr;  // the last release lets go of the component
    EXPECT_EQ(component->getRefCount(), unheld);
}

TEST_F(ControllerConnection, RefusesEveryOtherAnnouncement)
{
    const int32 unheld = component->getRefCount();
    const int64 componentAddress = AddressOf(component.get());
    // Exists only to supply an address that is readable memory but no object of this module.
    int local = 0;
    struct Case {
        const char* what;
        const char* id;
        int64 address;
    };
    const Case cases[] = {
        {"a forged address inside the component", "VST_PLUGIN_PTR", componentAddress + 8},
        {"the address of a live controller", "VST_PLUGIN_PTR", AddressOf(controller.get())},
        {"an address on the stack", "VST_PLUGIN_PTR", AddressOf(&local)},
        {"address 0", "VST_PLUGIN_PTR", 0},
        {"an identifier with a suffix", "VST_PLUGIN_PTR2", componentAddress},
        {"a shorter identifier", "VST_PLUGIN", componentAddress},
        {"the controller's own identifier", "VST_EDIT_CONTROLLER_PTR", componentAddress},
    };
    // One controller goes through all cases. As none may leave a component behind, each case
    // starts from the same state as the first.
    for (const Case& c : cases) {
        Announce(*controller, c.id, c.address);
        EXPECT_FALSE(hasComponent()) << c.what;
    }
    // The identifier is right but there is no address to read, which must count as a refusal and
    // not as an address left over from elsewhere.
    HostMessage withoutAttribute;
    withoutAttribute.setMessageID("VST_PLUGIN_PTR");
    EXPECT_EQ(controller->notify(&withoutAttribute), kResultOk);
    EXPECT_EQ(controller->notify(nullptr), kResultOk);
    EXPECT_FALSE(hasComponent());
    EXPECT_EQ(component->getRefCount(), unheld);
}

TEST_F(ControllerConnection, AGoneComponentsAddressIsRefused)
{
    IPtr<VST3Plugin> gone = MakeComponent();
    const int64 address = AddressOf(gone.get());
    // Drops the only reference, so the component is destroyed and the number kept above points at
    // freed memory. The controller has to refuse it without reading through it.
    gone = nullptr;
    Announce(*controller, "VST_PLUGIN_PTR", address);
    EXPECT_FALSE(hasComponent());
}

TEST_F(ControllerConnection, ARefusedAnnouncementKeepsTheComponent)
{
    Announce(*controller, "VST_PLUGIN_PTR", AddressOf(component.get()));
    // A refusal is no request to let go: neither address 0 nor an address 8 bytes into the held
    // component clears what was accepted before.
    Announce(*controller, "VST_PLUGIN_PTR", 0);
    Announce(*controller, "VST_PLUGIN_PTR", AddressOf(component.get()) + 8);
    EXPECT_TRUE(hasComponent());
}

TEST_F(ControllerConnection, AnotherComponentReplacesTheFirst)
{
    IPtr<VST3Plugin> second = MakeComponent();
    const int32 firstUnheld = component->getRefCount();
    const int32 secondUnheld = second->getRefCount();
    Announce(*controller, "VST_PLUGIN_PTR", AddressOf(component.get()));
    Announce(*controller, "VST_PLUGIN_PTR", AddressOf(second.get()));
    // The controller holds one component at a time, so accepting the second gives back its
    // reference to the first.
    EXPECT_EQ(component->getRefCount(), firstUnheld);
    EXPECT_EQ(second->getRefCount(), secondUnheld + 1);
    // The controller now reaches the second component's hook: its UI thread flag is the one read.
    second->setUiThread(CurrentThreadNumber());
    // Empties the record of core calls, so that the single request counted below can only come
    // from the getParamNormalized that follows.
    Core().clearJournal();
    controller->getParamNormalized(0);
    const std::vector<TestCoreCall> requests = RequestsToCore(CoreOpcode::GetParameterValue);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].instance, second->coreInstance());
    // The flag is 1 because this thread was registered as the second component's UI thread just
    // above.
    EXPECT_EQ(requests[0].arg, 1u);
}

TEST_F(ControllerConnection, DisconnectLetsGoOfTheComponentWhateverThePeer)
{
    IPtr<AnnouncementPeer> stranger = owned(new AnnouncementPeer);
    const int32 unheld = component->getRefCount();
    controller->connect(peer);
    Announce(*controller, "VST_PLUGIN_PTR", AddressOf(component.get()));
    // The result speaks only of the peer, which does not match and so stays stored. The component
    // is let go of all the same, as the two checks that follow show.
    EXPECT_EQ(controller->disconnect(stranger), kResultFalse);
    EXPECT_FALSE(hasComponent());
    EXPECT_EQ(component->getRefCount(), unheld);
    // One reference is the fixture's and one the controller's.
    EXPECT_EQ(peer->getRefCount(), 2);  // still the stored peer
    EXPECT_EQ(controller->disconnect(peer), kResultOk);
    EXPECT_EQ(peer->getRefCount(), 1);
    // The peer was forgotten by the call before, so the same disconnect is now refused.
    EXPECT_EQ(controller->disconnect(peer), kResultFalse);
}

TEST_F(ControllerConnection, AHostConnectsBothWaysInEitherOrder)
{
    for (const bool controllerFirst : {true, false}) {
        IPtr<VST3Plugin> plugin = MakeComponent();
        IPtr<VST3EditController> edit = MakeController();
        // Both sides are initialized before they are connected, since a connect without initialize
        // sends no announcement and the controller would never learn of the component.
        ASSERT_EQ(plugin->initialize(&host), kResultOk);
        ASSERT_EQ(edit->initialize(&host), kResultOk);
        if (controllerFirst) {
            EXPECT_EQ(edit->connect(plugin), kResultOk);
            EXPECT_EQ(plugin->connect(edit), kResultOk);
        } else {
            EXPECT_EQ(plugin->connect(edit), kResultOk);
            EXPECT_EQ(edit->connect(plugin), kResultOk);
        }
        // The count is 3 + 130 = 133 when the controller has accepted the component and 0 when it
        // has none, so this shows that the announcement arrived in either order.
        EXPECT_EQ(edit->getParameterCount(), static_cast<int32>(kCoreParameters + kProxies)) << controllerFirst;
        // Each side holds the other until the host disconnects them.
        edit->disconnect(plugin);
        plugin->disconnect(edit);
        edit->terminate();
        plugin->terminate();
        EXPECT_EQ(edit->getRefCount(), 1) << controllerFirst;
        EXPECT_EQ(plugin->getRefCount(), 1) << controllerFirst;
    }
}

TEST_F(ControllerConnection, TerminatingWithoutDisconnectLeavesNeitherHoldingTheOther)
{
    struct Order {
        bool componentTerminatedFirst;
        bool componentReleasedFirst;
    };
    // All four combinations, because a reference left behind by one side may show only when that
    // side is terminated or released in a certain order.
    for (const Order order : {Order{true, true}, Order{true, false}, Order{false, true}, Order{false, false}}) {
        IPtr<VST3Plugin> plugin = MakeComponent();
        IPtr<VST3EditController> edit = MakeController();
        ASSERT_EQ(plugin->initialize(&host), kResultOk);
        ASSERT_EQ(edit->initialize(&host), kResultOk);
        // Each proxy stands for one side and forwards to the other: what the component sends goes
        // through toController to the controller, and the controller's messages go through
        // toComponent.
        IPtr<ForwardingProxy> toController = owned(new ForwardingProxy(plugin));
        IPtr<ForwardingProxy> toComponent = owned(new ForwardingProxy(edit));
        ASSERT_EQ(toController->connect(edit), kResultOk);
        ASSERT_EQ(toComponent->connect(plugin), kResultOk);
        // Confirms that the component's announcement came through the proxy; otherwise the checks
        // below would pass without the two ever having met.
        ASSERT_EQ(edit->getParameterCount(), static_cast<int32>(kCoreParameters + kProxies));

        if (order.componentTerminatedFirst) {
            plugin->terminate();
            edit->terminate();
        } else {
            edit->terminate();
            plugin->terminate();
        }
        // The proxies hold references to both sides, so the counts can fall to 1 only once they
        // are gone. If a side still kept its proxy after terminate, the proxy would live on and
        // hold the counts above 1.
        toController = nullptr;
        toComponent = nullptr;
        const auto what = testing::Message() << "component terminated first " << order.componentTerminatedFirst
                                             << ", released first " << order.componentReleasedFirst;
        EXPECT_EQ(plugin->getRefCount(), 1) << what;
        EXPECT_EQ(edit->getRefCount(), 1) << what;

        // The core instance closes when the host lets go of the component.
        Core().clearJournal();
        if (order.componentReleasedFirst) {
            plugin = nullptr;
            EXPECT_EQ(Core().callCount(CoreOpcode::CloseInstance), 1) << what;
            edit = nullptr;
        } else {
            edit = nullptr;
            // Releasing the controller must not close the core instance while the host still holds
            // the component; only the component's own last release does so.
            EXPECT_EQ(Core().callCount(CoreOpcode::CloseInstance), 0) << what;
            plugin = nullptr;
            EXPECT_EQ(Core().callCount(CoreOpcode::CloseInstance), 1) << what;
        }
    }
}

// The message of the module's own that stands in for the host's is the peer's alone once sent:
// the peer's release is its last.
TEST_F(ControllerConnection, TheMessageMadeForAHostThatMakesNoneIsLetGoOfOnceSent)
{
    NoMessageHost scanner;
    struct Side {
        const char* what;
        ComponentBase* sender;
        const char* id;
    };
    // The raw pointers are borrowed from the fixture, which keeps both objects alive beyond the
    // loop.
    const Side sides[] = {{"component", component.get(), "VST_PLUGIN_PTR"},
                          {"controller", controller.get(), "VST_EDIT_CONTROLLER_PTR"}};
    for (const Side& side : sides) {
        SCOPED_TRACE(side.what);
        IPtr<KeepingPeer> keeping = owned(new KeepingPeer);
        ASSERT_EQ(side.sender->initialize(&scanner), kResultOk);
        ASSERT_EQ(side.sender->connect(keeping), kResultOk);
        // Disconnected and terminated before the message is examined, so a reference the sender
        // still had would be a leak and not one it was about to give back.
        side.sender->disconnect(keeping);
        side.sender->terminate();

        // The connect produced exactly one message although the host made none.
        ASSERT_EQ(keeping->kept.size(), 1u);
        IMessage* message = keeping->kept.front();
        EXPECT_STREQ(message->getMessageID(), side.id);
        // Takes the peer's reference over for the release below; left in the list, the message
        // would be released again by the peer's destructor.
        keeping->kept.clear();
        EXPECT_EQ(message->release(), 0u);
    }
}

}  // namespace
}  // namespace ControllerTest
