#include <windows.h>

// Registered while the module loads, ahead of every other static initialiser, so that other code
// of the process registering the same name gets the same number. The number itself is not kept:
// nothing in the module sends or tests for the message. A failed registration is harmless.
__attribute__((constructor(101))) static void RegisterEditorWindowMessage()
{
    RegisterWindowMessageA("QvAudio_WM_QV_AUDIO_VST3_EDITOR");
}
