/*
 * Lists what a host would find in a plug-in module: its factory classes, then the buses, timing
 * and parameters of one instance made from it. RunScan loads the module, creates the instance from
 * its factory and passes both to the printing helpers. The listing goes to console.out, while
 * warnings and errors go to console.err. A failed load, a failed instance or disagreeing module
 * info gives 1, but warnings alone leave the result at 0.
 */
#include <cstdio>

#include "commands.h"
#include "core_parameter_faults.h"
#include "module_info_check.h"
#include "parameter_catalog.h"
#include "plugin_instance.h"
#include "plugin_module.h"
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "vst_text.h"

namespace HostTool {

using namespace Steinberg;

namespace {

// The registry form is 38 characters with its braces and dashes, so 64 bytes leave room for the
// terminator.
std::string RegistryForm(const TUID cid)
{
    char text[64] = {};
    FUID::fromTUID(cid).toRegistryString(text);
    return text;
}

std::string Hex(uint64 value)
{
    char text[24];
    // The cast makes the argument match %llX whatever type uint64 is on the platform. The longest
    // result is "0x", 16 digits and the terminator, 19 of the 24 bytes.
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

void PrintFactory(IPluginFactory* factory, std::ostream& out)
{
    PFactoryInfo info{};
    if (factory->getFactoryInfo(&info) == kResultOk) {
        // The flags go through uint32 first because widening a negative int32 straight to 64 bits
        // would extend its sign: -1 prints as 0xFFFFFFFF, not as sixteen F digits.
        out << "factory:\n  vendor: " << FieldText(info.vendor) << "\n  url: " << FieldText(info.url)
            << "\n  email: " << FieldText(info.email) << "\n  flags: " << Hex(static_cast<uint32>(info.flags)) << "\n";
    } else {
        out << "factory: no factory information\n";
    }
    // Asks the factory for its newer interface; the pointer is null when the factory does not
    // offer it, and releases its reference on return.
    FUnknownPtr<IPluginFactory2> factory2(factory);
    const int32 count = factory->countClasses();
    out << "classes: " << count << "\n";
    // Each class is tried on its own: the fuller record first, then the basic one, then a plain
    // note. A class that fails one query therefore still appears under its index. Both records are
    // zeroed on every pass, so nothing carries over from the class before.
    for (int32 i = 0; i < count; ++i) {
        PClassInfo2 info2{};
        PClassInfo info{};
        out << "class " << i << ":\n";
        if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk) {
            out << "  category: " << FieldText(info2.category) << "\n  name: " << FieldText(info2.name)
                << "\n  class id: " << RegistryForm(info2.cid) << "\n  cardinality: " << info2.cardinality
                << "\n  subcategories: " << FieldText(info2.subCategories) << "\n  vendor: " << FieldText(info2.vendor)
                << "\n  version: " << FieldText(info2.version) << "\n  sdk version: " << FieldText(info2.sdkVersion)
                << "\n  flags: " << Hex(info2.classFlags) << "\n";
        } else if (factory->getClassInfo(i, &info) == kResultOk) {
            out << "  category: " << FieldText(info.category) << "\n  name: " << FieldText(info.name)
                << "\n  class id: " << RegistryForm(info.cid) << "\n  cardinality: " << info.cardinality << "\n";
        } else {
            out << "  no class information\n";
        }
    }
}

void PrintBuses(Vst::IComponent* component, Vst::IAudioProcessor* processor, std::ostream& out)
{
    out << "buses:\n";
    // Buses come out as audio inputs, audio outputs, event inputs, event outputs. Numbering
    // restarts at 0 in each group, because a bus index only has meaning together with its media
    // type and direction.
    for (const Vst::MediaType media : {Vst::kAudio, Vst::kEvent}) {
        for (const Vst::BusDirection direction : {Vst::kInput, Vst::kOutput}) {
            const int32 count = component->getBusCount(media, direction);
            for (int32 bus = 0; bus < count; ++bus) {
                Vst::BusInfo info{};
                // A bus that gives no information is left out but keeps its index: if bus 1 of
                // three fails, the list shows 0 and 2.
                if (component->getBusInfo(media, direction, bus, info) != kResultOk)
                    continue;
                out << "  " << (media == Vst::kAudio ? "audio " : "event ")
                    << (direction == Vst::kInput ? "input " : "output ") << bus << ": \"" << Utf8Of(info.name)
                    << "\", " << (info.busType == Vst::kMain ? "main" : "aux") << ", " << info.channelCount
                    << " channels";
                Vst::SpeakerArrangement arrangement = 0;
                // Speaker arrangements belong to audio buses only, so the media test comes first
                // and keeps the processor from being asked about an event bus.
                if (media == Vst::kAudio && processor->getBusArrangement(direction, bus, arrangement) == kResultOk) {
                    // A null name is printed as empty text, since streaming a null character
                    // pointer is undefined.
                    const char* name = Vst::SpeakerArr::getSpeakerArrangementString(arrangement, false);
                    out << ", arrangement " << Hex(arrangement) << " (" << (name ? name : "") << ")";
                }
                out << ((info.flags & Vst::BusInfo::kDefaultActive) ? ", active by default" : "") << "\n";
            }
        }
    }
}

void PrintParameters(const ParameterCatalog& parameters, std::ostream& out)
{
    out << "parameters: " << parameters.entries().size() << "\n";
    for (const ParameterEntry& entry : parameters.entries()) {
        // The texts at 0, 0.5 and 1 show both ends and the middle of the normalized range, which
        // reveals how the plug-in maps and formats its values.
        out << "  id " << entry.id << ": \"" << entry.title << "\" short \"" << entry.shortTitle << "\" units \""
            << entry.units << "\" steps " << entry.stepCount << " default " << entry.defaultValue << " flags "
            << ParameterFlagNames(entry.flags) << "\n    values: 0 \"" << parameters.valueText(entry, 0.0)
            << "\", 0.5 \"" << parameters.valueText(entry, 0.5) << "\", 1 \"" << parameters.valueText(entry, 1.0)
            << "\"\n";
    }
}

void PrintTiming(const PluginInstance& plugin, std::ostream& out)
{
    // Latency and tail are only meaningful for an active, prepared processor.
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 512, 48000};
    // The order matters: VST 3 wants the processing setup given while the component is inactive,
    // and activation after it. If the setup is refused, the short circuit skips activation, so the
    // early return has nothing to undo.
    if (plugin.processor()->setupProcessing(setup) != kResultOk || plugin.component()->setActive(true) != kResultOk) {
        out << "latency: unknown (the plug-in did not activate at 48000 Hz)\n";
        return;
    }
    out << "latency: " << plugin.processor()->getLatencySamples() << " samples (at 48000 Hz)\n";
    // An endless tail is reported as a reserved value of the same integer type, so it has to be
    // recognised before printing or it would look like a huge sample count.
    const uint32 tail = plugin.processor()->getTailSamples();
    out << "tail: " << (tail == Vst::kInfiniteTail ? std::string("infinite") : std::to_string(tail) + " samples")
        << "\n";
    // Undoes the activation above, so the instance is inactive again when the caller goes on to
    // read its parameters.
    plugin.component()->setActive(false);
}

}  // namespace

int RunScan(const CommandLine& command, Console console)
{
    Parsed<std::unique_ptr<PluginModule>> module = PluginModule::Load(command.modulePath);
    if (!module.ok()) {
        console.err << "error: " << module.error << "\n";
        return 1;
    }
    console.out << "module: " << command.modulePath << "\n";
    PrintFactory((*module.value)->factory(), console.out);
    // The result is kept until the end, so a disagreement still lets the rest of the listing print
    // before it turns the return value into 1.
    const bool moduleInfoAgrees = ReportModuleInfo(command.modulePath, (*module.value)->factory(), console.out);
    // The factory is listed even when no instance can be made: that is often the clue.
    Parsed<std::unique_ptr<PluginInstance>> plugin = PluginInstance::Create((*module.value)->factory());
    if (!plugin.ok()) {
        console.err << "error: " << plugin.error << "\n";
        return 1;
    }
    const PluginInstance& instance = **plugin.value;
    console.out << "audio component: \"" << instance.name() << "\"\n";
    console.out << "edit controller: " << (instance.controller() ? "yes" : "none") << "\n";
    // A missing controller is only a warning, and the buses and timing are still listed, since
    // they come from the component and processor.
    if (!instance.controller())
        console.err << "warning: no edit controller: hosts show no parameters and no editor (the core's description "
                       "makes one with SeparateController)\n";
    PrintBuses(instance.component(), instance.processor(), console.out);
    PrintTiming(instance, console.out);
    PrintParameters(ParameterCatalog(instance.controller()), console.out);
    // The listing shows what the module made of each description; a host cannot tell a repaired one.
    for (const std::string& fault : LoadedCoreParameterFaults())
        console.err << "warning: the core's " << fault
                    << " (listed above as hosts get it; qvhost check-core on the core names the field)\n";
    if (!moduleInfoAgrees) {
        console.err << "error: the bundle's module info disagrees with the module\n";
        return 1;
    }
    return 0;
}

}  // namespace HostTool
