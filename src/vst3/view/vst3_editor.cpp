#include "vst3/view/vst3_editor.h"

#include <cstring>

#include "qvcore/editor_records.h"
#include "sdk/vst/failure_answer.h"
#include "vst3/add_ref_if_alive.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/view/key_translation.h"
#include "vst3/view/pixel_size.h"

using namespace qvcore;

using namespace Steinberg;

namespace {

// Without a component there is no description to ask, so the view starts with an empty rectangle.
ViewRect DefaultSize(const VST3Plugin* component)
{
    if (component == nullptr) {
        return ViewRect(0, 0, 0, 0);
    }
    const CoreDescription& description = component->coreDescription();
    return ViewRect(0, 0, description.defaultEditorWidth(), description.defaultEditorHeight());
}

// Content scale factors of real displays lie far inside these; a factor outside them would only
// turn every later size into nonsense.
constexpr float kSmallestContentScale = 1.0f / 16.0f;
constexpr float kLargestContentScale = 16.0f;

// left and top kept, width and height multiplied (as 32-bit floats) and truncated.
ViewRect Scaled(const ViewRect& rect, float factor)
{
    return SizedRect(rect.left, rect.top, static_cast<float>(WidthOf(rect)) * factor,
                     static_cast<float>(HeightOf(rect)) * factor);
}

}  // namespace

VST3Editor::VST3Editor(Vst::EditController* controller, VST3Plugin* component)
    : EditorView(controller), component_(component), sizeRect_(DefaultSize(component))
{
    // rect belongs to the base class, so it is set here; setContentScaleFactor reads it and may be
    // called before any onSize.
    rect = sizeRect_;
}

VST3Editor::~VST3Editor()
{
    if (controller) {
        controller->editorDestroyed(this);
    }
    if (interfaceOpen_) {
        removed();
    }
}

bool VST3Editor::addRefIfAlive() { return AddRefIfAlive(refCount); }

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported(FIDString type)
try {
    return type != nullptr && std::strcmp(type, kPlatformTypeHWND) == 0 ? kResultOk : kNotImplemented;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Editor::onWheel(float distance)
try {
    if (!forwardEvents_) {
        return kResultFalse;
    }
    WheelEventRecord record{};
    record.distance = distance * 120.0f;
    record.marker = kWheelEventMarker;
    record.count = kWheelEventCount;
    component_->wheelEvent(record);
    return record.handled != 0 ? kResultOk : kResultFalse;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Editor::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
try {
    return forwardKey(kKeyDown, key, keyCode, modifiers);
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Editor::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
try {
    return forwardKey(kKeyUp, key, keyCode, modifiers);
} catch (...) {
    return FailureForCurrentException();
}

tresult VST3Editor::forwardKey(int32_t direction, char16 key, int16 keyCode, int16 modifiers)
{
    if (!forwardEvents_) {
        return kResultFalse;
    }
    // The character stands in when the host gives no positive key code, and goes through the same
    // table.
    const int32_t virtualKey = WindowsVirtualKey(keyCode > 0 ? keyCode : key);
    // A key without a translation never reaches the core, and kResultFalse tells the host that the
    // view did not use it.
    if (virtualKey == 0) {
        return kResultFalse;
    }
    KeyEventRecord record{};
    record.direction = direction;
    record.virtualKey = virtualKey;
    record.modifiers = CoreKeyModifiers(modifiers);
    component_->keyEvent(record);
    return record.handled != 0 ? kResultOk : kResultFalse;
}

tresult PLUGIN_API VST3Editor::getSize(ViewRect* size)
try {
    if (size == nullptr) {
        return kInvalidArgument;
    }
    *size = sizeRect_;
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Editor::setFrame(IPlugFrame* frame)
try {
    hostFrame_ = frame;
    return kResultTrue;
} catch (...) {
    return FailureForCurrentException();
}

bool VST3Editor::resizable() const
{
    return component_ != nullptr && component_->coreDescription().editorResizable();
}

tresult PLUGIN_API VST3Editor::canResize()
try {
    return resizable() ? kResultTrue : kResultFalse;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Editor::checkSizeConstraint(ViewRect* proposed)
try {
    if (!resizable() || proposed == nullptr) {
        return kInvalidArgument;
    }
    // The core works in unscaled sizes.
    EditorRequestRecord record{};
    record.kind = static_cast<int32_t>(EditorRequestKind::SizeConstraint);
    record.width = ToPixels(static_cast<float>(WidthOf(*proposed)) / contentScale_);
    record.height = ToPixels(static_cast<float>(HeightOf(*proposed)) / contentScale_);
    component_->editorRequest(record);
    *proposed = SizedRect(proposed->left, proposed->top, record.width * contentScale_, record.height * contentScale_);
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Editor::findParameter(int32 /*xPos*/, int32 /*yPos*/, Vst::ParamID& /*resultTag*/)
try {
    return kResultFalse;
} catch (...) {
    return FailureForCurrentException();
}

// A factor that is not a positive number of a plausible size would make every later size
// meaningless, so it is refused.
tresult PLUGIN_API VST3Editor::setContentScaleFactor(ScaleFactor factor)
try {
    if (!(factor >= kSmallestContentScale && factor <= kLargestContentScale)) {
        return kInvalidArgument;
    }
    const float ratio = factor / contentScale_;
    contentScale_ = factor;
    sizeRect_ = Scaled(rect, ratio);
    ViewRect requested = sizeRect_;
    resizeView(this, &requested);
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Editor::resizeView(IPlugView* view, ViewRect* newSize)
try {
    if (view == nullptr || newSize == nullptr) {
        return kInvalidArgument;
    }
    if (hostFrame_) {
        hostFrame_->resizeView(static_cast<IPlugView*>(this), newSize);
    }
    return kResultFalse;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Editor::queryInterface(const TUID iid, void** obj)
{
    // The macro returns from the function on a match, so the base class sees only the identifiers
    // that neither line recognises.
    QUERY_INTERFACE(iid, obj, Vst::IParameterFinder::iid, Vst::IParameterFinder)
    QUERY_INTERFACE(iid, obj, IPlugViewContentScaleSupport::iid, IPlugViewContentScaleSupport)
    // IPlugView, then FUnknown, IDependent and FObject (the object itself); nothing else.
    return EditorView::queryInterface(iid, obj);
}
