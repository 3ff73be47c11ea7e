// The module loaded and unloaded a thousand times, the way a host scans and rescans it: load,
// factory, one component created, initialized and released, factory released, unload. After the
// first tenth of the cycles the process's handle count stays flat, and its private bytes grow no
// faster than with a DLL that holds nothing but resources, loaded and unloaded as often.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "process_figures_win32.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "support/message_box_watcher.h"
#include "support/module_primer.h"
#include "test_core_client.h"

using namespace qvcore;

using namespace Steinberg;

namespace {

// QV_MODULE_CYCLES changes the number of cycles for a soak; the figures are compared after the
// first tenth of them.
int Cycles()
{
    const char* text = std::getenv("QV_MODULE_CYCLES");
    const int cycles = text ? std::atoi(text) : 0;
    return cycles >= 10 ? cycles : 1000;
}
// Handles the system may still open after the settling cycles (none of them per cycle).
constexpr unsigned long kHandleAllowance = 8;
// What a cycle of the module may cost beyond a cycle of the resource-only DLL: heap bookkeeping
// of the system, far below what any object kept per load or per instance would cost.
constexpr size_t kBytesPerCycleMargin = size_t{4} << 10;

struct CycleFigures {
    ProcessFigures settled;  // after the first tenth of the cycles
    ProcessFigures last;

    size_t bytesGrown() const { return last.privateBytes > settled.privateBytes ? last.privateBytes - settled.privateBytes : 0; }
};

// Runs cycle the given number of times; false, with the cycle and step in *failed, when one fails.
bool MeasureCycles(int cycles, const std::function<bool(std::string*)>& cycle, CycleFigures* figures,
                   std::string* failed)
{
    for (int number = 1; number <= cycles; ++number) {
        if (!cycle(failed))
            return *failed = "cycle " + std::to_string(number) + ": " + *failed, false;
        if (number == cycles / 10)
            figures->settled = CurrentProcessFigures();
    }
    figures->last = CurrentProcessFigures();
    return true;
}

// The baseline: a DLL without code, loaded and unloaded.
bool LoadAndUnload(const std::wstring& path, std::string* failed)
{
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return *failed = "LoadLibraryW", false;
    if (!FreeLibrary(module))
        return *failed = "FreeLibrary", false;
    return true;
}

void Report(const char* name, const CycleFigures& figures, int cycles)
{
    std::printf("%s: after %d cycles %zu private bytes, %lu handles; after %d: %zu private bytes, %lu handles\n",
                name, cycles / 10, figures.settled.privateBytes, figures.settled.handles, cycles,
                figures.last.privateBytes, figures.last.handles);
    const std::string prefix(name);
    ::testing::Test::RecordProperty(prefix + "_private_bytes_settled", std::to_string(figures.settled.privateBytes));
    ::testing::Test::RecordProperty(prefix + "_private_bytes_last", std::to_string(figures.last.privateBytes));
    ::testing::Test::RecordProperty(prefix + "_handles_settled", std::to_string(figures.settled.handles));
    ::testing::Test::RecordProperty(prefix + "_handles_last", std::to_string(figures.last.handles));
}

// One scan of the module; false, with the step in *failed, when a step does not work.
bool LoadUseAndUnload(const std::wstring& path, Vst::HostApplication& host, std::string* failed)
{
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return *failed = "LoadLibraryW", false;
    using GetFactoryProc = IPluginFactory*(PLUGIN_API*)();
    const auto getFactory = reinterpret_cast<GetFactoryProc>(GetProcAddress(module, "GetPluginFactory"));
    IPtr<IPluginFactory> factory = getFactory ? owned(getFactory()) : nullptr;
    bool worked = false;
    PClassInfo info{};
    if (!factory)
        *failed = "GetPluginFactory";
    else if (factory->getClassInfo(0, &info) != kResultOk)
        *failed = "getClassInfo";
    else {
        Vst::IComponent* created = nullptr;
        if (factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&created)) != kResultOk ||
            !created) {
            *failed = "createInstance";
        } else {
            IPtr<Vst::IComponent> component = owned(created);
            worked = component->initialize(&host) == kResultOk && component->terminate() == kResultOk;
            if (!worked)
                *failed = "initialize/terminate";
        }
    }
    factory = nullptr;
    if (!FreeLibrary(module))
        return *failed = "FreeLibrary", false;
    return worked;
}

TEST(ModuleCycles, RepeatedLoadsAndUnloadsKeepMemoryAndHandlesFlat)
{
    TestCoreClient core;
    ASSERT_TRUE(core.loaded());
    CoreDescription description{};
    description.setText(DescriptionField::VendorName, "Quorvel Test");
    description.setText(DescriptionField::PluginName, "Cycle Plug");
    description.setInt32(DescriptionField::StereoLayout, 1);
    core.control().setDescription(static_cast<int32_t>(PluginFormat::Vst3), &description);
    MessageBoxWatcher boxes;

    const std::wstring path = TestProgramDirectory() + L"module_cycles.vst3";
    std::string error;
    ASSERT_TRUE(PrimeModuleCopy(TestProgramDirectory() + L"QvHook.vst3", path,
                                {{L"QVCORE", L"PATH", TextResourceBytes("test_core.dll")},
                                 {L"QVHOOK", L"SHORTNAME", TextResourceBytes("Cycles")},
                                 {L"QVHOOK", L"CONFIG", TextResourceBytes("FixedChannelConfig:stereo")}},
                                &error))
        << error;

    const int cycles = Cycles();
    CycleFigures plain{};
    const std::wstring plainPath = TestProgramDirectory() + L"module_cycles_plain.dll";
    ASSERT_TRUE(MeasureCycles(cycles, [&](std::string* failed) { return LoadAndUnload(plainPath, failed); }, &plain,
                              &error))
        << error;

    Vst::HostApplication host;
    CycleFigures module{};
    const bool cycled = MeasureCycles(
        cycles,
        [&](std::string* failed) {
            // The test core keeps a journal of every call: emptied, so that only the module counts.
            core.control().clearJournal();
            return LoadUseAndUnload(path, host, failed);
        },
        &module, &error);
    DeleteFileW(path.c_str());
    ASSERT_TRUE(cycled) << error;

    Report("plain", plain, cycles);
    Report("module", module, cycles);
    ASSERT_TRUE(plain.settled.known && plain.last.known && module.settled.known && module.last.known);
    EXPECT_GT(module.last.privateBytes, 0u);
    EXPECT_GT(module.last.handles, 0u);
    const size_t measuredCycles = static_cast<size_t>(cycles - cycles / 10);
    EXPECT_LE(module.bytesGrown(), plain.bytesGrown() + measuredCycles * kBytesPerCycleMargin)
        << "per cycle: module " << module.bytesGrown() / measuredCycles << " bytes, plain DLL "
        << plain.bytesGrown() / measuredCycles << " bytes";
    EXPECT_LE(module.last.handles, module.settled.handles + kHandleAllowance);
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
