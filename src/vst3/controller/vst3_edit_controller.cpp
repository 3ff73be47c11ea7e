// The edit controller as an object: lifetime, the host's component handlers, the component
// pointer and the list of attached views.
#include "vst3/controller/vst3_edit_controller.h"

#include <algorithm>
#include <utility>

#include "sdk/vst/failure_answer.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/live_objects.h"
#include "vst3/view/pixel_size.h"
#include "vst3/view/vst3_editor.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

VST3EditController::VST3EditController()
{
    RegisterLiveObject(LiveObjectKind::Controller, this, static_cast<EditControllerLink*>(this), refCount);
}

VST3EditController::~VST3EditController() { UnregisterLiveObject(LiveObjectKind::Controller, this); }

FUnknown* VST3EditController::createInstance(void* /*context*/)
{
    return static_cast<IEditController*>(new VST3EditController);
}

tresult PLUGIN_API VST3EditController::terminate()
try {
    // The handlers are let go after the lock, so that no host code runs under it.
    IPtr<IComponentHandler> handler;
    IPtr<IComponentHandler2> handler2;
    {
        std::lock_guard<Util::RecursiveMutex> guard(lock_);
        handler = owned(std::exchange(EditController::componentHandler, nullptr));
        handler2 = owned(std::exchange(EditController::componentHandler2, nullptr));
    }
    // A host that connected the two through connection points of its own and never disconnects
    // them would otherwise leave each holding the other, and the core instance open.
    if (const IPtr<VST3Plugin> plugin = component()) {
        replaceComponent(nullptr);
        plugin->forgetController(this);
    }
    return EditControllerEx1::terminate();
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3EditController::setComponentHandler(IComponentHandler* handler)
try {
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
} catch (...) {
    return FailureForCurrentException();
}

IPtr<IComponentHandler> VST3EditController::componentHandler()
{
    std::lock_guard<Util::RecursiveMutex> guard(lock_);
    return IPtr<IComponentHandler>(EditController::componentHandler);
}

tresult PLUGIN_API VST3EditController::getUnitInfo(int32 unitIndex, UnitInfo& info)
try {
    if (unitIndex < 0 || unitIndex >= getUnitCount()) {
        return kResultFalse;
    }
    return EditControllerEx1::getUnitInfo(unitIndex, info);
} catch (...) {
    return FailureForCurrentException();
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
    // The view calls this itself before its members go, and its SDK base again afterwards.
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
    // The host frame is asked after the lock is let go: a host may hand the resize to its UI
    // thread and wait for it while that thread asks this controller something.
    IPtr<VST3Editor> editor;
    {
        std::lock_guard<Util::RecursiveMutex> guard(lock_);
        if (editors_.size() != 1 || !editors_.front()->addRefIfAlive()) {
            return false;
        }
        editor = owned(editors_.front());
    }
    const float scale = editor->contentScaleFactor();
    const ViewRect& current = editor->getRect();
    ViewRect wanted = SizedRect(current.left, current.top, width * scale, height * scale);
    editor->resizeView(static_cast<IPlugView*>(editor), &wanted);
    return true;
}

tresult PLUGIN_API VST3EditController::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(iid, obj, PluginHooks::IQvDebugTransport::iid, PluginHooks::IQvDebugTransport)
    QUERY_INTERFACE(iid, obj, PluginHooks::IQvoPresets::iid, PluginHooks::IQvoPresets)
    QUERY_INTERFACE(iid, obj, ChannelContext::IInfoListener::iid, ChannelContext::IInfoListener)
    return EditControllerEx1::queryInterface(iid, obj);
}
