/*
 * Answers the host's calls on the view that need no work on the window itself: sizes, scale, wheel
 * and keys. Input travels to the component in a record, and the handled field of that record
 * decides the answer to the host. sizeRect_ is the size reported to the host, while the base
 * class's rect is the one a new scale factor is applied to; the constructor sets both alike and
 * onSize brings them together again. Wheel and key events are refused until the window part has
 * opened the core's interface for a host that needs them forwarded.
 */
#include "vst3/view/vst3_editor.h"

#include <cmath>
#include <cstring>

#include "qvcore/editor_records.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/view/key_translation.h"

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

// left and top kept, width and height multiplied and truncated.
ViewRect Scaled(const ViewRect& rect, float widthFactor, float heightFactor)
{
    return ViewRect(rect.left, rect.top, rect.left + static_cast<int32>(rect.getWidth() * widthFactor),
                    rect.top + static_cast<int32>(rect.getHeight() * heightFactor));
}

}  // namespace

VST3Editor::VST3Editor(Vst::EditController* controller, VST3Plugin* component)
    : EditorView(controller), component_(component), sizeRect_(DefaultSize(component))
{
    // rect belongs to the base class, so it is set here; setContentScaleFactor reads it and may be
    // called before any onSize.
    rect = sizeRect_;
}

VST3Editor::~VST3Editor() = default;

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported(FIDString type)
{
    return type != nullptr && std::strcmp(type, kPlatformTypeHWND) == 0 ? kResultOk : kNotImplemented;
}

tresult PLUGIN_API VST3Editor::onWheel(float distance)
{
    // The flag is set in openCoreInterface, which attached reaches only with a component, so
    // component_ needs no null check after this test.
    if (!forwardEvents_) {
        return kResultFalse;
    }
    WheelEventRecord record{};
    record.distance = distance * 120.0f;
    record.marker = kWheelEventMarker;
    record.count = kWheelEventCount;
    component_->wheelEvent(record);
    return record.handled != 0 ? kResultOk : kResultFalse;
}

tresult PLUGIN_API VST3Editor::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    return forwardKey(kKeyDown, key, keyCode, modifiers);
}

tresult PLUGIN_API VST3Editor::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    return forwardKey(kKeyUp, key, keyCode, modifiers);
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
{
    if (size == nullptr) {
        return kInvalidArgument;
    }
    *size = sizeRect_;
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::setFrame(IPlugFrame* frame)
{
    // hostFrame_ is an IPtr, so the frame stays referenced until another setFrame call replaces it
    // or the view goes.
    hostFrame_ = frame;
    return kResultTrue;
}

bool VST3Editor::resizable() const
{
    return component_ != nullptr && component_->coreDescription().editorResizable();
}

tresult PLUGIN_API VST3Editor::canResize()
{
    return resizable() ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::checkSizeConstraint(ViewRect* proposed)
{
    // resizable is also the null check for component_, which is used below without another one.
    if (!resizable() || proposed == nullptr) {
        return kInvalidArgument;
    }
    // The core works in unscaled sizes.
    EditorRequestRecord record{};
    record.kind = static_cast<int32_t>(EditorRequestKind::SizeConstraint);
    // With a scale of 1.5, a proposal of 900 by 600 reaches the core as 600 by 400; if the core
    // changes that to 640 by 400, the host gets 960 by 600. The division is defined because
    // contentScale_ starts at 1 and setContentScaleFactor admits only positive finite values.
    record.width = static_cast<int32_t>(proposed->getWidth() / contentScale_);
    record.height = static_cast<int32_t>(proposed->getHeight() / contentScale_);
    component_->editorRequest(record);
    // Only the far edges move; the proposed corner stays where the host put it.
    proposed->right = proposed->left + static_cast<int32>(record.width * contentScale_);
    proposed->bottom = proposed->top + static_cast<int32>(record.height * contentScale_);
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::findParameter(int32 /*xPos*/, int32 /*yPos*/, Vst::ParamID& /*resultTag*/)
{
    return kResultFalse;
}

// A factor that is not a positive number would make every later size meaningless (and the
// conversions to whole pixels undefined), so it is refused.
tresult PLUGIN_API VST3Editor::setContentScaleFactor(ScaleFactor factor)
{
    if (!std::isfinite(factor) || factor <= 0.0f) {
        return kInvalidArgument;
    }
    // The ratio is taken against the factor in force until now: going from 1.0 to 1.5 turns a rect
    // of 800 by 600 into 1200 by 900.
    const float ratio = factor / contentScale_;
    contentScale_ = factor;
    sizeRect_ = Scaled(rect, ratio, ratio);
    // The host frame receives a modifiable pointer, so it gets a copy, and writing to that cannot
    // alter sizeRect_.
    ViewRect requested = sizeRect_;
    resizeView(this, &requested);
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr) {
        return kInvalidArgument;
    }
    // The view argument is only checked for null: the host frame is always given this view. Its
    // answer is not passed on, and without a frame nothing is asked.
    if (hostFrame_) {
        hostFrame_->resizeView(static_cast<IPlugView*>(this), newSize);
    }
    return kResultFalse;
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
