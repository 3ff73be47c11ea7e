/*
 * Puts the plug-in's editor into the window a VST3 host hands over, and relays events to the core
 * as request records sent through the component. Attaching registers a window class, creates a
 * child window and opens the core's interface in it; removal closes the core first, then takes
 * down the window and its class. Both hang on interfaceOpen_: removal does its work, and window
 * messages reach the core, only while it is set. Exceptions in the three host calls become a
 * result code, so none crosses into the host.
 */
#include <string>

#include "hook/description_cache.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/editor_records.h"
#include "hook/thread_number.h"
#include "sdk/vst/failure_answer.h"
#include "util/host_identity.h"
#include "util/text.h"
#include "vst3/component/vst3_plugin.h"
#include "vst3/view/editor_host_code.h"
#include "vst3/view/editor_window_class_name.h"
#include "vst3/view/vst3_editor.h"

using namespace qvcore;

using namespace Steinberg;

namespace {

EditorRequestRecord RequestOf(EditorRequestKind kind)
{
    EditorRequestRecord record{};
    record.kind = static_cast<int32_t>(kind);
    return record;
}

}  // namespace

void VST3Editor::sendEditorRequest(EditorRequestRecord& record) { component_->editorRequest(record); }

tresult PLUGIN_API VST3Editor::attached(void* parent, FIDString /*type*/)
try {
    if (component_ == nullptr) {
        return kResultOk;
    }
    // The thread the host attaches on is taken as the UI thread, and is recorded before the first
    // request goes to the core.
    component_->setUiThread(CurrentThreadNumber());
    windowClassName_ = EditorWindowClassName(DescribeCore(static_cast<int32_t>(PluginFormat::Vst)),
                                             EditorWindowProcedureAddress());
    RegisterEditorWindowClass(windowClassName_);
    parentWindow_ = parent;
    childWindow_ = CreateEditorWindow(windowClassName_, std::string(component_->coreDescription().pluginName()),
                                      sizeRect_.getWidth(), sizeRect_.getHeight(), parent, this);
    if (!childWindow_) {
        return kResultOk;
    }
    EditorView::attached(parent, nullptr);  // systemWindow, and the controller is told
    openCoreInterface();
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

void VST3Editor::openCoreInterface()
{
    // The core answers in the record it was sent: the coreValue it leaves here goes back to it in
    // the Open request.
    EditorRequestRecord query = RequestOf(EditorRequestKind::QueryBeforeOpen);
    sendEditorRequest(query);

    const HostKind hostKind = component_->hostKind();
    forwardEvents_ = hostKind == HostKind::FruityWrapper ? 1 : 0;
    EditorRequestRecord open = RequestOf(EditorRequestKind::Open);
    open.childWindow = childWindow_.get();
    open.coreValue = query.coreValue;
    open.hostCode = EditorHostCode(Util::ToLowerAscii(Util::HostExecutableName()), hostKind);
    open.notFruityWrapper = hostKind == HostKind::FruityWrapper ? 0 : 1;
    sendEditorRequest(open);
    interfaceOpen_ = 1;

    const CoreDescription& description = component_->coreDescription();
    // With a default width of 400 and a contentScale_ of 1.5, a view 600 wide needs nothing, while
    // one 800 wide goes through onSize. This has to follow Open, since onSize asks the core for
    // its own window to resize.
    if (static_cast<float>(sizeRect_.getWidth()) != description.defaultEditorWidth() * contentScale_ ||
        static_cast<float>(sizeRect_.getHeight()) != description.defaultEditorHeight() * contentScale_) {
        ViewRect size = sizeRect_;
        onSize(&size);
    }
    EditorRequestRecord opened = RequestOf(EditorRequestKind::Opened);
    sendEditorRequest(opened);
}

tresult PLUGIN_API VST3Editor::removed()
try {
    if (!interfaceOpen_) {
        return kResultFalse;
    }
    EditorRequestRecord record = RequestOf(EditorRequestKind::Closing);
    sendEditorRequest(record);
    record.kind = static_cast<int32_t>(EditorRequestKind::Close);
    sendEditorRequest(record);
    // Cleared before the window goes, so messages raised by its destruction are not passed to a
    // core that has already closed.
    interfaceOpen_ = 0;
    childWindow_.reset();
    parentWindow_ = nullptr;
    // Windows refuses to unregister a class while a window of it exists, so this comes after the
    // reset.
    UnregisterEditorWindowClass(windowClassName_);
    EditorView::removed();  // clears systemWindow, and the controller is told
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Editor::onSize(ViewRect* newSize)
try {
    if (newSize == nullptr) {
        return kInvalidArgument;
    }
    // Kept even when there is no child window yet: attached() creates the window at this size.
    sizeRect_ = *newSize;
    const int32 width = newSize->getWidth();
    const int32 height = newSize->getHeight();
    if (childWindow_ && ResizeWindow(childWindow_.get(), width, height)) {
        EditorRequestRecord record = RequestOf(EditorRequestKind::SizeChanged);
        sendEditorRequest(record);
        if (record.coreWindow != nullptr) {
            ResizeWindow(record.coreWindow, width, height);
        }
    }
    rect = *newSize;
    return kResultOk;
} catch (...) {
    return FailureForCurrentException();
}

bool VST3Editor::windowMessage(uint32_t message, int32_t firstParameter, int32_t secondParameter)
{
    // The flag is still 0 while Open is being handled, so messages arriving then are not
    // forwarded.
    if (!interfaceOpen_) {
        return false;
    }
    EditorRequestRecord record = RequestOf(EditorRequestKind::WindowMessage);
    record.message = static_cast<int32_t>(message);
    record.messageParam1 = firstParameter;
    record.messageParam2 = secondParameter;
    sendEditorRequest(record);
    return record.messageHandled != 0;
}
