/*
 * Loads a VST 3 module with the Windows loader and fetches its class factory, or says why that
 * failed. FileOf turns a bundle folder into the path of the module inside it, and Load accepts
 * only a file, so a caller with a folder goes through FileOf first. Once the library handle is
 * stored in the object, leaving Load early also unloads the module.
 */
#include "plugin_module.h"

#include "core_lookup.h"

#include <windows.h>

#include "bundle_layout.h"
#include "util/utf.h"

namespace HostTool {
namespace {

using GetFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();
using ModuleEntryProc = bool(PLUGIN_API*)();

// Gives null when the module has no export of that name, so callers test the result before calling
// it.
template <typename Function>
Function Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Must run before any other system call that could overwrite the thread's last error.
std::string LastErrorText()
{
    return "error " + std::to_string(GetLastError());
}

}  // namespace

void PluginModule::LibraryRelease::operator()(void* library) const
{
    const auto module = static_cast<HMODULE>(library);
    if (auto exitDll = Export<ModuleEntryProc>(module, "ExitDll"))
        exitDll();
    FreeLibrary(module);
}

std::string PluginModule::FileOf(const std::string& path)
{
    // A path that does not exist is returned unchanged, which leaves the complaint to Load.
    const DWORD attributes = GetFileAttributesW(Util::ToUtf16(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return path;
    const std::string module = LayoutOfBundle(path).modulePath;
    const DWORD moduleAttributes = GetFileAttributesW(Util::ToUtf16(module).c_str());
    const bool isFile = moduleAttributes != INVALID_FILE_ATTRIBUTES && !(moduleAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // A folder without a module file in the expected place is returned as it came, and Load then
    // answers with its hint about the layout.
    return isFile ? module : path;
}

Parsed<std::unique_ptr<PluginModule>> PluginModule::Load(const std::string& path)
{
    using Result = Parsed<std::unique_ptr<PluginModule>>;
    const DWORD attributes = GetFileAttributesW(Util::ToUtf16(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Result::Failure("the module '" + path + "' does not exist");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Result::Failure("'" + path + "' is a folder; give the module file inside it "
                               "(Name.vst3/Contents/x86_64-win/Name.vst3)");
    // No "file not found" box from the system for a missing dependency: the error is reported here.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(Util::ToUtf16(path).c_str());
    // Read before the error mode is restored, so that this call cannot disturb the code. It means
    // something only when module is null.
    const std::string loadError = LastErrorText();
    SetErrorMode(previousMode);
    if (!module)
        return Result::Failure("cannot load '" + path + "' as a 64-bit Windows module (" + loadError + ")");
    std::unique_ptr<PluginModule> loaded(new PluginModule);
    loaded->library_.reset(module);
    // InitDll is optional: a module without it goes on, and only one that has it and returns false
    // is refused.
    if (auto initDll = Export<ModuleEntryProc>(module, "InitDll"); initDll && !initDll())
        return Result::Failure("the module's InitDll failed");
    const auto getFactory = Export<GetFactoryProc>(module, "GetPluginFactory");
    if (!getFactory)
        return Result::Failure("'" + path + "' is not a VST 3 module: it exports no GetPluginFactory");
    // GetPluginFactory passes a reference to the caller, so owned takes it over without adding
    // one.
    loaded->factory_ = Steinberg::owned(getFactory());
    if (!loaded->factory_)
        return Result::Failure("the module's GetPluginFactory gave no factory, so it found no core it could describe: " +
                               DescribeCoreLookup(module));
    return Result::Success(std::move(loaded));
}

}  // namespace HostTool
