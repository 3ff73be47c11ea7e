// The module loaded and unloaded a thousand times, the way a host scans and rescans it: load,
// factory, one component created, initialized and released, factory released, unload. The
// process's private bytes and handle count stay flat after the first tenth of the cycles.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hook/protocol/core_description.h"
#include "hook/protocol/core_opcodes.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "process_figures_win32.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "support/message_box_watcher.h"
#include "support/module_primer.h"
#include "test_core_client.h"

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
// What one load and unload of any module built with this toolchain keeps, measured under Wine:
// the first guarded local static of the module makes the statically linked C++ runtime create
// its guard mutex and condition (two semaphores) and the thread library a record of the loading
// thread (a thread handle and an event). The runtime never frees them, and they stay when the
// module goes. Anything the module's own code kept would come on top of these.
constexpr unsigned long kToolchainHandlesPerLoad = 4;
constexpr size_t kToolchainBytesPerLoad = size_t{80} << 10;
// What the system itself keeps growing for a while (loader and heap bookkeeping).
constexpr size_t kPrivateBytesAllowance = size_t{4} << 20;
constexpr unsigned long kHandleAllowance = 8;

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

    Vst::HostApplication host;
    const int cycles = Cycles();
    const int settlingCycles = cycles / 10;
    ProcessFigures settled{};
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        std::string failed;
        ASSERT_TRUE(LoadUseAndUnload(path, host, &failed)) << "cycle " << cycle << ": " << failed;
        if (cycle == settlingCycles)
            settled = CurrentProcessFigures();
    }
    const ProcessFigures last = CurrentProcessFigures();
    DeleteFileW(path.c_str());

    std::printf("after %d cycles: %zu private bytes, %lu handles; after %d: %zu private bytes, %lu handles\n",
                settlingCycles, settled.privateBytes, settled.handles, cycles, last.privateBytes, last.handles);
    RecordProperty("private_bytes_settled", std::to_string(settled.privateBytes));
    RecordProperty("private_bytes_last", std::to_string(last.privateBytes));
    RecordProperty("handles_settled", std::to_string(settled.handles));
    RecordProperty("handles_last", std::to_string(last.handles));
    ASSERT_TRUE(settled.known && last.known);
    EXPECT_GT(last.privateBytes, 0u);
    EXPECT_GT(last.handles, 0u);
    const size_t measuredCycles = static_cast<size_t>(cycles - settlingCycles);
    EXPECT_LE(last.privateBytes, settled.privateBytes + kPrivateBytesAllowance + measuredCycles * kToolchainBytesPerLoad);
    EXPECT_LE(last.handles, settled.handles + kHandleAllowance + measuredCycles * kToolchainHandlesPerLoad);
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
