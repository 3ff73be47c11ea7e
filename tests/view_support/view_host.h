#pragma once
// What a host gives a plug-in view: a real top-level window to attach to, a frame that records
// the sizes the view asks for, and the editor requests the core received.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "base/source/fobject.h"
#include "component_support/component_harness.h"
#include "entry/module_instance.h"
#include "qvcore/editor_records.h"
#include "pluginterfaces/gui/iplugview.h"
#include "support/host_window.h"
#include "vst3/view/vst3_editor.h"

namespace ViewTest {

// Windows of the view's class are registered for the module's instance handle; in a test
// program the module is the program itself.
inline void UseProgramAsModule() { SetModuleInstance(GetModuleHandleW(nullptr)); }

using ::HostWindow;

// Records every resizeView the view asks of its host.
class RecordingFrame : public Steinberg::FObject, public Steinberg::IPlugFrame {
public:
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override
    {
        views.push_back(view);
        sizes.push_back(*newSize);
        return Steinberg::kResultTrue;
    }

    std::vector<Steinberg::IPlugView*> views;
    std::vector<Steinberg::ViewRect> sizes;

    OBJ_METHODS(RecordingFrame, Steinberg::FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::IPlugFrame)
    END_DEFINE_INTERFACES(Steinberg::FObject)
    REFCOUNT_METHODS(Steinberg::FObject)
};

// A view as the controller makes it, holding a plain SDK controller.
inline Steinberg::IPtr<VST3Editor> MakeView(VST3Plugin* component)
{
    Steinberg::IPtr<Steinberg::Vst::EditController> controller = Steinberg::owned(new Steinberg::Vst::EditController);
    return Steinberg::owned(new VST3Editor(controller, component));
}

// The editor requests the core received since the journal was cleared, as they arrived.
inline std::vector<qvcore::EditorRequestRecord> EditorRequests()
{
    std::vector<qvcore::EditorRequestRecord> records;
    for (const TestCoreCall& call : RequestsToCore(qvcore::CoreOpcode::EditorRequest))
        records.push_back(call.recordAs<qvcore::EditorRequestRecord>());
    return records;
}

// Their kinds, window messages left out (the system sends those whenever it likes).
inline std::vector<int32_t> RequestKinds()
{
    std::vector<int32_t> kinds;
    for (const qvcore::EditorRequestRecord& record : EditorRequests())
        if (record.kind != static_cast<int32_t>(qvcore::EditorRequestKind::WindowMessage))
            kinds.push_back(record.kind);
    return kinds;
}

inline std::vector<int32_t> Kinds(std::initializer_list<qvcore::EditorRequestKind> kinds)
{
    std::vector<int32_t> numbers;
    for (qvcore::EditorRequestKind kind : kinds)
        numbers.push_back(static_cast<int32_t>(kind));
    return numbers;
}

struct Size {
    LONG width;
    LONG height;
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};

inline Size ClientSize(HWND window)
{
    RECT area{};
    GetClientRect(window, &area);
    return {area.right - area.left, area.bottom - area.top};
}

inline Size OuterSize(HWND window)
{
    RECT area{};
    GetWindowRect(window, &area);
    return {area.right - area.left, area.bottom - area.top};
}

inline std::wstring ClassNameOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Whether a window class of that name is registered for the program (the view's module).
inline bool ClassRegistered(const std::wstring& name)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &info) != FALSE;
}

// left, top, right, bottom: comparable and printable.
inline std::array<Steinberg::int32, 4> Corners(const Steinberg::ViewRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace ViewTest
