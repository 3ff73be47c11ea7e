// A library that loads but is no plug-in core: it lacks PluginCoreCallback.
extern "C" __declspec(dllexport) int SomethingElse() { return 0; }
