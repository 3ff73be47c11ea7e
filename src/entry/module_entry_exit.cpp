// The module entry and exit that the SDK's own modules export and that stricter loaders require
// before they call GetPluginFactory. Start-up and shutdown stay with the loader (static data and
// DllMain), so both only answer, whenever and however often they are called.
extern "C" __declspec(dllexport) bool InitDll() { return true; }

extern "C" __declspec(dllexport) bool ExitDll() { return true; }
