// The edit controller as an object: lifetime, the host's component handlers, the component
// pointer and the list of attached views.
#include "vst3/controller/vst3_edit_controller.h"

#include <algorithm>
#include <utility>

#include "vst3/component/vst3_plugin.h"
#include "vst3/live_objects.h"
#include "vst3/view/vst3_editor.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

VST3EditController::VST3EditController()
{
    RegisterLiveObject(LiveObjectKind::Controller, this, static_cast<EditControllerLink*>(this));
}

VST3EditController::~VST3EditController() { UnregisterLiveObject(LiveObjectKind::Controller, this); }

FUnknown* VST3EditController::createInstance(void* /*context*/)
{
    return static_cast<IEditController*>(new VST3EditController);
}

tresult PLUGIN_API VST3EditController::terminate()
{
    // The handlers are let go after the lock, so that no host code runs under it.
    IPtr<IComponentHandler> handler;
    IPtr<IComponentHandler2> handler2;
    {
        std::lock_guard<Util::RecursiveMutex> guard(lock_);
        handler = owned(std::exchange(EditController::componentHandler, nullptr));
        handler2 = owned(std::exchange(EditController::componentHandler2, nullptr));
    }
    return EditControllerEx1::terminate();
}

tresult PLUGIN_API VST3EditController::setComponentHandler(IComponentHandler* handler)
{
    IPtr<IComponentHandler> previous;
    IPtr<IComponentHandler2> previous2;
    std::lock_guard<Util::RecursiveMutex> guard(lock_);
    if (handler == EditController::componentHandler) {
        return kResultOk;
    }
    previous = owned(std::exchange(EditController::componentHandler, handler));
    if (handler != nullptr) {
        handler->addRef();
    }
    previous2 = owned(std::exchange(EditController::componentHandler2, nullptr));
    if (handler != nullptr) {
        void* handler2 = nullptr;
        if (handler->queryInterface(IComponentHandler2::iid, &handler2) == kResultOk) {
            EditController::componentHandler2 = static_cast<IComponentHandler2*>(handler2);
        }
    }
    return kResultOk;
}

IPtr<IComponentHandler> VST3EditController::componentHandler()
{
    std::lock_guard<Util::RecursiveMutex> guard(lock_);
    return IPtr<IComponentHandler>(EditController::componentHandler);
}

tresult PLUGIN_API VST3EditController::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    if (unitIndex < 0 || unitIndex >= getUnitCount()) {
        return kResultFalse;
    }
    return EditControllerEx1::getUnitInfo(unitIndex, info);
}

IPtr<VST3Plugin> VST3EditController::component() const
{
    std::lock_guard<Util::RecursiveMutex> guard(lock_);
    return component_;
}

void VST3EditController::replaceComponent(IPtr<VST3Plugin> component)
{
    {
        std::lock_guard<Util::RecursiveMutex> guard(lock_);
        std::swap(component_, component);
    }
    // `component` now holds the previous one; its last release may close its core instance,
    // which must not happen under the lock.
}

void VST3EditController::editorDestroyed(EditorView* view)
{
    // A view released while still attached must not stay behind in the list: a later resize
    // would reach a view that is gone. Only addresses are compared; the view is mid-destruction.
    std::lock_guard<Util::RecursiveMutex> guard(lock_);
    editors_.remove_if([view](VST3Editor* editor) { return static_cast<EditorView*>(editor) == view; });
}

void VST3EditController::editorAttached(EditorView* view)
{
    if (auto* editor = dynamic_cast<VST3Editor*>(view)) {
        std::lock_guard<Util::RecursiveMutex> guard(lock_);
        editors_.push_back(editor);
    }
}

void VST3EditController::editorRemoved(EditorView* view)
{
    if (auto* editor = dynamic_cast<VST3Editor*>(view)) {
        std::lock_guard<Util::RecursiveMutex> guard(lock_);
        const auto found = std::find(editors_.begin(), editors_.end(), editor);
        if (found != editors_.end()) {
            editors_.erase(found);
        }
    }
}

bool VST3EditController::resizeEditor(int32_t width, int32_t height)
{
    // Held while the host frame is asked, so that the view cannot leave the list meanwhile.
    std::lock_guard<Util::RecursiveMutex> guard(lock_);
    if (editors_.size() != 1) {
        return false;
    }
    VST3Editor* editor = editors_.front();
    const float scale = editor->contentScaleFactor();
    const ViewRect& current = editor->getRect();
    ViewRect wanted(current.left, current.top, current.left + static_cast<int32>(width * scale),
                    current.top + static_cast<int32>(height * scale));
    editor->resizeView(static_cast<IPlugView*>(editor), &wanted);
    return true;
}

tresult PLUGIN_API VST3EditController::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(iid, obj, PluginHooks::IQvDebugTransport::iid, PluginHooks::IQvDebugTransport)
    QUERY_INTERFACE(iid, obj, PluginHooks::IQvoPresets::iid, PluginHooks::IQvoPresets)
    QUERY_INTERFACE(iid, obj, ChannelContext::IInfoListener::iid, ChannelContext::IInfoListener)
    // The component's way in; it is of this module and hosts never ask for it.
    QUERY_INTERFACE(iid, obj, EditControllerLink::iid, EditControllerLink)
    return EditControllerEx1::queryInterface(iid, obj);
}
