/*
 * Times how long VST 3 instances take to create and tear down, step by step, next to the same
 * requests sent straight to the core. MeasureInstances primes the module files, builds a list of
 * sides (cold, warm and hot for each product, plus one direct floor), runs them once as a warm-up
 * and then interleaves them over the rounds. RunCycles drives CreateInstance and DestroyInstance,
 * which share a StepClock so that each stretch of time is charged to the step that just ended. The
 * sides report failure through one shared flag, read after the last round.
 */
#include "instances_bench_win32.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "qvcore/channel_count.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/instance_records.h"
#include "qvcore/parameter_records.h"
#include "qvcore/process_records.h"
#include "rounds.h"

using namespace qvcore;
using namespace Steinberg;
using namespace Steinberg::Vst;

const char* InstanceStepName(InstanceStep step)
{
    switch (step) {
    case InstanceStep::CreateComponent: return "create the component";
    case InstanceStep::InitializeComponent: return "initialize the component";
    case InstanceStep::CreateController: return "create the controller";
    case InstanceStep::InitializeController: return "initialize the controller";
    case InstanceStep::Connect: return "connect both ways";
    case InstanceStep::ActivateBuses: return "activate the default buses";
    case InstanceStep::SetupProcessing: return "setupProcessing";
    case InstanceStep::SetActive: return "setActive(true)";
    case InstanceStep::Deactivate: return "setActive(false)";
    case InstanceStep::Disconnect: return "disconnect both ways";
    case InstanceStep::Terminate: return "terminate controller and component";
    case InstanceStep::Release: return "release controller and component";
    }
    // Reached only when a number outside the enumerators was cast to InstanceStep.
    return "?";
}

namespace {

// Only announced in setupProcessing; no audio block is run in this measurement.
constexpr int32 kMaxBlock = 512;
// Used for the module's setup and for the direct core requests alike, so both are asked for the
// same rate.
constexpr double kSampleRate = 48000.0;

// Ticks spent per step, added up over the instances of a batch.
class StepClock {
public:
    // Drops the time since the previous mark, so work between two cycles is charged to no step.
    // The totals are kept, which is how a batch adds up.
    void restart() { last_ = ClockTicks(); }
    // The same clock reading ends this step and starts the next, so nothing between two marks is
    // lost: after a restart at 100, marks at 130 and 190 charge 30 and 60 ticks. Code without a
    // mark of its own falls to the next step marked.
    void mark(InstanceStep step)
    {
        const int64_t now = ClockTicks();
        ticks_[static_cast<size_t>(step)] += now - last_;
        last_ = now;
    }
    int64_t ticks(InstanceStep step) const { return ticks_[static_cast<size_t>(step)]; }
    // Both sums go by the position of the enumerators, so a new creation step has to be declared
    // between CreateComponent and SetActive, and a new teardown step between Deactivate and
    // Release.
    int64_t createTicks() const { return sum(InstanceStep::CreateComponent, InstanceStep::SetActive); }
    int64_t teardownTicks() const { return sum(InstanceStep::Deactivate, InstanceStep::Release); }

private:
    int64_t sum(InstanceStep first, InstanceStep last) const
    {
        int64_t total = 0;
        // The last step is included in the sum.
        for (size_t i = static_cast<size_t>(first); i <= static_cast<size_t>(last); ++i)
            total += ticks_[i];
        return total;
    }

    std::array<int64_t, kInstanceStepCount> ticks_{};
    int64_t last_ = 0;
};

// One plug-in instance as a host holds it.
struct HostedInstance {
    IPtr<IComponent> component;
    // Stays null when the component names no controller class; both connection points are null
    // then too.
    IPtr<IEditController> controller;
    IPtr<IConnectionPoint> componentPoint;
    IPtr<IConnectionPoint> controllerPoint;
};

// Activates just the buses flagged kDefaultActive, over audio and events in both directions. A bus
// whose info cannot be read is left as it is.
void ActivateDefaultBuses(IComponent& component)
{
    for (MediaType type : {kAudio, kEvent})
        for (BusDirection direction : {kInput, kOutput})
            for (int32 i = 0; i < component.getBusCount(type, direction); ++i) {
                BusInfo info{};
                if (component.getBusInfo(type, direction, i, info) == kResultOk &&
                    (info.flags & BusInfo::kDefaultActive))
                    component.activateBus(type, direction, i, true);
            }
}

// An object of the class from the factory, initialized with the host, each step marked.
template <typename Interface>
bool CreateInitialized(IPluginFactory& factory, const TUID classId, HostApplication& host, StepClock& clock,
                       InstanceStep created, InstanceStep initialized, IPtr<Interface>& result)
{
    void* object = nullptr;
    if (factory.createInstance(classId, Interface::iid, &object) != kResultOk || !object)
        return false;
    // createInstance returns a reference that already belongs to the caller. owned takes it over
    // without adding another, so the object can go away when the last pointer lets go.
    result = owned(static_cast<Interface*>(object));
    clock.mark(created);
    if (result->initialize(&host) != kResultOk)
        return false;
    clock.mark(initialized);
    return true;
}

// Created, initialized, connected, buses activated, set up and active: the host's order.
bool CreateInstance(IPluginFactory& factory, const TUID componentClass, HostApplication& host, StepClock& clock,
                    HostedInstance& instance)
{
    clock.restart();
    if (!CreateInitialized(factory, componentClass, host, clock, InstanceStep::CreateComponent,
                           InstanceStep::InitializeComponent, instance.component))
        return false;
    TUID controllerClass{};
    // Failure here means there is no separate controller, not an error. The two controller steps
    // and Connect then gain no time for this instance, and the time of this query is charged to
    // ActivateBuses.
    if (instance.component->getControllerClassId(controllerClass) == kResultOk) {
        if (!CreateInitialized(factory, controllerClass, host, clock, InstanceStep::CreateController,
                               InstanceStep::InitializeController, instance.controller))
            return false;
        // Both objects must offer IConnectionPoint and accept the other one. Each connect call
        // covers one direction, so it takes two.
        instance.componentPoint = FUnknownPtr<IConnectionPoint>(instance.component);
        instance.controllerPoint = FUnknownPtr<IConnectionPoint>(instance.controller);
        if (!instance.componentPoint || !instance.controllerPoint ||
            instance.componentPoint->connect(instance.controllerPoint) != kResultOk ||
            instance.controllerPoint->connect(instance.componentPoint) != kResultOk)
            return false;
        clock.mark(InstanceStep::Connect);
    }
    // Buses and setupProcessing come before setActive(true), because VST 3 expects both while the
    // component is still inactive.
    ActivateDefaultBuses(*instance.component);
    clock.mark(InstanceStep::ActivateBuses);
    // The interface query is charged to SetupProcessing. This extra reference is dropped when the
    // function returns, after the last mark.
    FUnknownPtr<IAudioProcessor> processor(instance.component);
    ProcessSetup setup{kRealtime, kSample32, kMaxBlock, kSampleRate};
    if (!processor || processor->setupProcessing(setup) != kResultOk)
        return false;
    clock.mark(InstanceStep::SetupProcessing);
    if (instance.component->setActive(true) != kResultOk)
        return false;
    clock.mark(InstanceStep::SetActive);
    return true;
}

// The reverse order; the last releases destroy both objects.
void DestroyInstance(HostedInstance& instance, StepClock& clock)
{
    clock.restart();
    instance.component->setActive(false);
    clock.mark(InstanceStep::Deactivate);
    // Without a controller there are no points to disconnect; the step is still marked, with
    // little more than this check in it.
    if (instance.controller) {
        // Both links are cut before either object is terminated, so neither holds a peer that has
        // already shut down.
        instance.componentPoint->disconnect(instance.controllerPoint);
        instance.controllerPoint->disconnect(instance.componentPoint);
    }
    clock.mark(InstanceStep::Disconnect);
    if (instance.controller)
        instance.controller->terminate();
    instance.component->terminate();
    clock.mark(InstanceStep::Terminate);
    // Clearing the pointers here, instead of leaving it to the destructor of HostedInstance, puts
    // the destruction inside the Release step. The points are further references to the same
    // objects, so they have to go as well.
    instance.controllerPoint = nullptr;
    instance.componentPoint = nullptr;
    instance.controller = nullptr;
    instance.component = nullptr;
    clock.mark(InstanceStep::Release);
}

// The requests the module sends the core for one instance, from its open to its activation and
// from its deactivation to its close, sent straight to the core with records made beforehand.
class DirectInstance {
public:
    // Fills the open record once, which keeps that work out of the timed requests.
    explicit DirectInstance(CoreCallbackFn core) : core_(core), open_(std::make_unique<OpenInstanceRecord>())
    {
        std::memset(open_.get(), 0, sizeof *open_);
        open_->formatCode = static_cast<int32_t>(PluginFormat::Vst3);
        // The core stores the opened instance through this pointer, so the object has to stay at
        // its address.
        open_->instanceHandle = &instance_;
        open_->sampleRate = static_cast<float>(kSampleRate);
        open_->channelFormat = ChannelFormat::Stereo;
    }

    // Each open needs a close before the next one, since OpenInstance overwrites the only handle
    // kept. When the core stores no instance, nothing further is sent.
    bool open()
    {
        core_(kHookMagic, static_cast<int32_t>(CoreOpcode::OpenInstance), 1, nullptr, open_.get());
        if (!instance_)
            return false;
        ParameterCountRecord count{};
        send(CoreOpcode::GetParameterCount, 1, &count);
        // The buffer is sized by the count just read, and with no parameters the request is
        // skipped. As a member, the vector keeps its storage, so a later open with the same count
        // does not allocate again.
        if (count.count > 0) {
            descriptions_.resize(static_cast<size_t>(count.count));
            ParameterDescriptionsRecord record{};
            record.count = count.count;
            record.descriptions = descriptions_.data();
            send(CoreOpcode::GetParameterDescriptions, 1, &record);
        }
        SampleCountRecord latency{};
        send(CoreOpcode::GetLatency, 1, &latency);
        send(CoreOpcode::Initialize, 1, nullptr);
        SampleRateAndFormatRecord format{static_cast<float>(kSampleRate), ChannelFormat::Stereo};
        send(CoreOpcode::SetSampleRateAndFormat, 0, &format);
        // Asked a second time now that rate and format are set. The answers are not used; the
        // requests are sent for their time.
        send(CoreOpcode::GetLatency, 0, &latency);
        ActiveRecord active{1};
        send(CoreOpcode::SetActive, 0, &active);
        return true;
    }

    void close()
    {
        ActiveRecord inactive{0};
        send(CoreOpcode::SetActive, 0, &inactive);
        send(CoreOpcode::Terminate, 1, nullptr);
        send(CoreOpcode::CloseInstance, 1, nullptr);
        // Cleared so that the null check in the next open cannot be satisfied by the old handle.
        instance_ = nullptr;
    }

private:
    void send(CoreOpcode opcode, uint32_t arg, void* data)
    {
        core_(kHookMagic, static_cast<int32_t>(opcode), arg, instance_, data);
    }

    CoreCallbackFn core_;
    std::unique_ptr<OpenInstanceRecord> open_;
    std::vector<ParameterDescription> descriptions_;
    void* instance_ = nullptr;
};

// A primed module with its factory and component class, loaded for as long as the object lives.
class BenchProduct {
public:
    // If the module, its factory or the first class cannot be had, factory_ ends up null. create
    // dereferences it, so usable has to be asked first.
    explicit BenchProduct(const std::wstring& path) : module_(path)
    {
        factory_ = module_.get() ? FactoryOf(module_.get()) : nullptr;
        PClassInfo info;
        if (factory_ && factory_->countClasses() > 0 && factory_->getClassInfo(0, &info) == kResultOk)
            std::memcpy(componentClass_, info.cid, sizeof componentClass_);
        else
            factory_ = nullptr;
    }
    ~BenchProduct()
    {
        // The destructor body runs before the members are destroyed, so the factory is released
        // while module_ still exists.
        if (factory_)
            factory_->release();
    }
    // A copy would release the same factory reference twice.
    BenchProduct(const BenchProduct&) = delete;
    BenchProduct& operator=(const BenchProduct&) = delete;

    bool usable() const { return factory_ != nullptr; }
    bool create(HostApplication& host, StepClock& clock, HostedInstance& instance)
    {
        return CreateInstance(*factory_, componentClass_, host, clock, instance);
    }

private:
    LoadedLibrary module_;
    IPluginFactory* factory_ = nullptr;
    TUID componentClass_{};
};

struct ProductFiles {
    std::wstring loaded;  // stays loaded: warm and hot
    std::wstring cold;    // loaded afresh for every cold instance
};

// GetModuleHandleW does not raise the module's reference count, so the check itself cannot keep
// the module loaded.
bool Loaded(const std::wstring& path) { return GetModuleHandleW(path.c_str()) != nullptr; }

double PerInstanceNs(int64_t ticks, int instances) { return TicksToNs(ticks) / instances; }

// Runs `instances` create + teardown cycles of product, records their per-instance figures.
bool RunCycles(BenchProduct& product, HostApplication& host, int instances, InstanceTiming& timing,
               std::vector<std::vector<double>>* steps)
{
    // One clock serves the whole batch, so each figure is an average over it. When a creation
    // fails, the function returns before any figure is recorded.
    StepClock clock;
    for (int i = 0; i < instances; ++i) {
        HostedInstance instance;
        if (!product.create(host, clock, instance))
            return false;
        DestroyInstance(instance, clock);
    }
    timing.create.push_back(PerInstanceNs(clock.createTicks(), instances));
    timing.teardown.push_back(PerInstanceNs(clock.teardownTicks(), instances));
    // steps must already hold kInstanceStepCount vectors; null leaves the breakdown out, as the
    // cold side does.
    if (steps)
        for (size_t step = 0; step < kInstanceStepCount; ++step)
            (*steps)[step].push_back(PerInstanceNs(clock.ticks(static_cast<InstanceStep>(step)), instances));
    return true;
}

}  // namespace

bool MeasureInstances(const BenchCoreApi& core, int rounds, int batch, std::vector<InstanceFigures>* figures,
                      std::string* error)
{
    const std::vector<std::pair<bool, ProductFiles>> products = {
        {false, {BenchFilePath(L"QvInstances.vst3"), BenchFilePath(L"QvInstancesCold.vst3")}},
        {true, {BenchFilePath(L"QvInstancesCtl.vst3"), BenchFilePath(L"QvInstancesColdCtl.vst3")}}};
    for (const auto& [controller, files] : products)
        for (const std::wstring& path : {files.loaded, files.cold})
            if (!PrimeBenchModuleCopy(path, controller ? "CoreConfig:controller" : "", error))
                return false;

    IPtr<HostApplication> host = owned(new HostApplication);
    // Held by pointer because a BenchProduct cannot be copied and the sides keep references to the
    // objects.
    std::vector<std::unique_ptr<BenchProduct>> loaded;
    // Sized once, since the sides refer to the elements; resizing figures while they are in use
    // would leave those references dangling.
    figures->assign(products.size(), InstanceFigures{});
    for (size_t p = 0; p < products.size(); ++p) {
        loaded.push_back(std::make_unique<BenchProduct>(products[p].second.loaded));
        if (!loaded.back()->usable()) {
            *error = "a primed module gives no component";
            return false;
        }
        InstanceFigures& product = (*figures)[p];
        product.controller = products[p].first;
        product.hotSteps.assign(kInstanceStepCount, {});
        product.warmSteps.assign(kInstanceStepCount, {});
    }

    // Never reset, so a failure in the warm-up round fails the run too, while the remaining sides
    // still run.
    bool failed = false;
    std::vector<std::function<void()>> sides;
    for (size_t p = 0; p < products.size(); ++p) {
        InstanceFigures& product = (*figures)[p];
        BenchProduct& module = *loaded[p];
        // Lives for one pass of the loop, so the lambda copies it. product and module refer to
        // objects that outlive the sides.
        const std::wstring coldPath = products[p].second.cold;
        sides.push_back([&, coldPath] {
            // Has to be asked before the next line loads the module. Once false, the flag stays
            // false for the remaining rounds.
            product.fresh &= !Loaded(coldPath);
            // Loading is not timed, because the clock restarts only when the instance is created.
            // The object goes out of scope with the side, giving the module up before the next
            // cold run.
            BenchProduct fresh(coldPath);
            failed |= !fresh.usable() || !RunCycles(fresh, *host, 1, product.cold, nullptr);
        });
        sides.push_back([&] { failed |= !RunCycles(module, *host, batch, product.warm, &product.warmSteps); });
        sides.push_back([&] {
            // other stays alive through the batch, which is what makes it hot. Its own creation
            // and teardown go to a clock that is not read.
            StepClock untimed;
            HostedInstance other;
            failed |= !module.create(*host, untimed, other);
            failed |= !RunCycles(module, *host, batch, product.hot, &product.hotSteps);
            if (other.component)
                DestroyInstance(other, untimed);
        });
    }
    InstanceTiming floor;
    DirectInstance direct(core.callback);
    sides.push_back([&] {
        int64_t openTicks = 0;
        int64_t closeTicks = 0;
        for (int i = 0; i < batch; ++i) {
            const int64_t start = ClockTicks();
            failed |= !direct.open();
            // One reading ends the open and starts the close, so the two figures neither overlap
            // nor leave a gap.
            const int64_t opened = ClockTicks();
            direct.close();
            closeTicks += ClockTicks() - opened;
            openTicks += opened - start;
        }
        floor.create.push_back(PerInstanceNs(openTicks, batch));
        floor.teardown.push_back(PerInstanceNs(closeTicks, batch));
    });

    // One untimed round first warms caches, the system's as much as the module's.
    for (const auto& side : sides)
        side();
    // Discards the warm-up figures by assigning to the elements in place, which keeps the sides'
    // references valid. fresh starts over as true, so the state found in the warm-up does not
    // count.
    for (InstanceFigures& product : *figures) {
        product = InstanceFigures{product.controller, {}, {}, {}, {}, {}, {}, true};
        product.hotSteps.assign(kInstanceStepCount, {});
        product.warmSteps.assign(kInstanceStepCount, {});
    }
    // Emptied in place, because the floor side appends to this very object.
    floor = InstanceTiming{};
    // Two products make seven sides: round 0 starts with the first product's cold side, round 1
    // with its warm side.
    RunInterleaved(rounds, sides);
    for (InstanceFigures& product : *figures)
        product.floor = floor;
    if (failed)
        *error = "an instance could not be created";
    return !failed;
}
