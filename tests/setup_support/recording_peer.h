/*
 * Stands in for the peer that a component under test is connected to and sends messages to. Each
 * notify adds one entry to a public list and each disconnect raises a counter, which a test reads
 * afterwards.
 */
#pragma once
// The other end of the component's connection: keeps the address each "VST_PLUGIN_PTR" message
// carries, in order.
#include <cstring>
#include <vector>

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace SetupTest {

class RecordingPeer : public Steinberg::FObject, public Steinberg::Vst::IConnectionPoint {
public:
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint*) override
    {
        ++disconnects;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override
    {
        Steinberg::int64 address = 0;
        // Both the message identifier and the integer attribute must be right. Otherwise 0 is
        // stored, so the list length still equals the number of messages received.
        if (std::strcmp(message->getMessageID(), "VST_PLUGIN_PTR") == 0 &&
            message->getAttributes()->getInt("VST_PLUGIN_PTR", address) == Steinberg::kResultOk)
            pluginAddresses.push_back(address);
        else
            pluginAddresses.push_back(0);  // anything else the component should not send
        return Steinberg::kResultOk;
    }

    std::vector<Steinberg::int64> pluginAddresses;
    int disconnects = 0;

    // Reference counting goes to FObject, which settles the overlap between the two bases.
    OBJ_METHODS(RecordingPeer, Steinberg::FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::Vst::IConnectionPoint)
    END_DEFINE_INTERFACES(Steinberg::FObject)
    REFCOUNT_METHODS(Steinberg::FObject)
};

}  // namespace SetupTest
