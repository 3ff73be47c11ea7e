#pragma once
// The Win32 side of the view's child window: its class, the window itself and its sizes. Window
// handles are passed as void* so that the view's own logic stays free of Win32 headers.
#include <cstdint>
#include <memory>
#include <string>

class VST3Editor;

// The address that makes the window class name differ between copies of the module loaded side
// by side: the child windows' procedure.
const void* EditorWindowProcedureAddress();

// Registers the class for the module's instance handle unless it is registered already; a
// failure shows later as a window that cannot be made.
void RegisterEditorWindowClass(const std::string& className);
// Fails quietly while another view still has a window of the class.
void UnregisterEditorWindowClass(const std::string& className);

// Forgets the view stored in the window and destroys it (with the core's windows inside).
struct EditorWindowDestroyer {
    void operator()(void* window) const;
};
using EditorWindow = std::unique_ptr<void, EditorWindowDestroyer>;

// A visible child of parent at 0, 0, titled with the UTF-8 title, whose messages go to view from
// the end of its creation on; null when it cannot be made.
EditorWindow CreateEditorWindow(const std::string& className, const std::string& title, int32_t width,
                                int32_t height, void* parent, VST3Editor* view);

// New width and height, position and Z order kept; false when the system refused.
bool ResizeWindow(void* window, int32_t width, int32_t height);
