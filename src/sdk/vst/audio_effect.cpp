/*
 * Keeps an effect's bus lists and processing setup and answers the host from them, with defaults a
 * derived effect can override. The add methods fill the lists; an arrangement request is checked
 * against both directions before it is applied to either. Entry points that return a tresult turn
 * an exception into a failure code, while those that return a number fall back to 0.
 */
#include "sdk/vst/audio_effect.h"

#include "sdk/vst/failure_answer.h"

namespace Steinberg {
namespace Vst {
namespace {

// The list holds plain Bus pointers, so FCast checks the class: a bus of another kind gives null,
// just as a bad index does.
AudioBus* AudioBusAt(BusList& list, int32 index)
{
    if (index < 0 || index >= static_cast<int32>(list.size()))
        return nullptr;
    return FCast<AudioBus>(list[index].get());
}

// A request fits a list when it names one arrangement for each bus and every bus can take one.
bool FitsBusList(BusList& list, const SpeakerArrangement* arrangements, int32 count)
{
    if (count != static_cast<int32>(list.size()))
        return false;
    for (int32 index = 0; index < count; ++index) {
        if (!AudioBusAt(list, index))
            return false;
    }
    // A null array is acceptable only when there is nothing to read from it, as for an instrument
    // without audio inputs.
    return count == 0 || arrangements != nullptr;
}

// Needs a list and array that FitsBusList has accepted, since neither the bus nor the array is
// checked for null here.
void ApplyArrangements(BusList& list, const SpeakerArrangement* arrangements)
{
    for (int32 index = 0; index < static_cast<int32>(list.size()); ++index)
        AudioBusAt(list, index)->setArrangement(arrangements[index]);
}

}  // namespace

AudioEffect::AudioEffect() : processSetup{kRealtime, kSample32, 1024, 44100.0}
{
}

AudioBus* AudioEffect::addAudioInput(const TChar* name, SpeakerArrangement arrangement, BusType busType, int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arrangement);
    // The list takes over the reference the bus was created with. The pointer returned to the
    // caller carries none of its own and must not be released.
    audioInputs.push_back(owned(static_cast<Bus*>(bus)));
    return bus;
}

AudioBus* AudioEffect::addAudioOutput(const TChar* name, SpeakerArrangement arrangement, BusType busType, int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arrangement);
    audioOutputs.push_back(owned(static_cast<Bus*>(bus)));
    return bus;
}

EventBus* AudioEffect::addEventInput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    eventInputs.push_back(owned(static_cast<Bus*>(bus)));
    return bus;
}

EventBus* AudioEffect::addEventOutput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    eventOutputs.push_back(owned(static_cast<Bus*>(bus)));
    return bus;
}

AudioBus* AudioEffect::getAudioInput(int32 index)
{
    return AudioBusAt(audioInputs, index);
}

AudioBus* AudioEffect::getAudioOutput(int32 index)
{
    return AudioBusAt(audioOutputs, index);
}

tresult PLUGIN_API AudioEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts)
try {
    // A negative count is a malformed request; a count that merely differs from the number of
    // buses is refused below with kResultFalse.
    if (numIns < 0 || numOuts < 0)
        return kInvalidArgument;
    // Both directions are checked before either changes, so good inputs paired with unsuitable
    // outputs leave the inputs alone.
    if (!FitsBusList(audioInputs, inputs, numIns) || !FitsBusList(audioOutputs, outputs, numOuts))
        return kResultFalse;
    ApplyArrangements(audioInputs, inputs);
    ApplyArrangements(audioOutputs, outputs);
    return kResultTrue;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API AudioEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement)
try {
    if (dir != kInput && dir != kOutput)
        return kInvalidArgument;
    AudioBus* bus = dir == kInput ? getAudioInput(index) : getAudioOutput(index);
    if (!bus)
        return kInvalidArgument;
    arrangement = bus->getArrangement();
    return kResultTrue;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize(int32 symbolicSampleSize)
try {
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
} catch (...) {
    return FailureForCurrentException();
}

uint32 PLUGIN_API AudioEffect::getLatencySamples()
try {
    return 0;
} catch (...) {
    return 0;
}

tresult PLUGIN_API AudioEffect::setupProcessing(ProcessSetup& setup)
try {
    // Asks through the virtual method, so a derived effect that accepts further sample sizes there
    // has their setups kept here too.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup = setup;
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

// Nothing to start or reset around a run of process calls by default.
tresult PLUGIN_API AudioEffect::setProcessing(TBool /*state*/)
try {
    return kNotImplemented;
} catch (...) {
    return FailureForCurrentException();
}

uint32 PLUGIN_API AudioEffect::getTailSamples()
try {
    return kNoTail;
} catch (...) {
    return 0;
}

uint32 PLUGIN_API AudioEffect::getProcessContextRequirements()
try {
    // No flag is set, which tells the host that no field of the process context is needed.
    return 0;
} catch (...) {
    return 0;
}

}  // namespace Vst
}  // namespace Steinberg
