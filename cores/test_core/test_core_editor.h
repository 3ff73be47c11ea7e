#pragma once
// The test core's user interface: a plain window filling the child window the view gives it.
// Handles are void* so that the core's logic stays free of Win32 headers.

// Null when the window cannot be made.
void* CreateCoreEditorWindow(void* parent);
void DestroyCoreEditorWindow(void* window);
