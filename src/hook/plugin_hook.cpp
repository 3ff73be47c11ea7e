/*
 * Connects one plug-in instance to the core and keeps the state the two share. The constructor
 * obtains the core and its description, settles the channel format from the hook config and opens
 * a core instance; later requests go through callCore, and the destructor closes the instance. In
 * the other direction the core reads durations, names and answers back through PluginHookCallback,
 * which ends in the virtual methods here, many of them plain defaults for a derived class to
 * override. The host and channel names are guarded by the instance lock, while the last sample
 * rate and channel format are shared by the whole process.
 */
#include "hook/plugin_hook.h"

#include "qvcore/channel_count.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "hook/description_cache.h"
#include "hook/hook_config.h"
#include "hook/plugin_hook_core.h"
#include "qvcore/instance_records.h"
#include "qvcore/text_field.h"
#include "hook/short_name.h"
#include "hook/thread_number.h"
#include "util/host_identity.h"
#include "util/stopwatch.h"
#include "util/text.h"

using namespace qvcore;

extern "C" int32_t PluginHookCallback(int32_t magic, int32_t opcode, uint32_t arg, void* instance, void* data);

std::atomic<float>& LastSampleRate()
{
    // Holds 44100 until some instance changes its rate through setSampleRateAndFormat;
    // constructing an instance does not write it.
    static std::atomic<float> rate{44100.0f};
    return rate;
}

std::atomic<int32_t>& LastChannelFormat()
{
    static std::atomic<int32_t> format{ChannelFormat::Unset};
    return format;
}

PluginHook::PluginHook(float sampleRate, int32_t channelFormat, bool scanning)
    : sampleRate_(sampleRate), channelFormat_(channelFormat), transport_(std::make_unique<TransportRecord>())
{
    const CoreLink link = ObtainCoreLink();
    core_ = link.handle;
    // Without a core the user has been told once; asking for the description would tell again
    // and leave a failed description cached for the rest of the process.
    if (core_)
        cachedDescription_ = &DescribeCore(formatCode_);
    if (core_ && cachedDescription_->isValid()) {
        // The config can replace the format the host asked for, so it is read before
        // openCoreInstance copies channelFormat_ into the open record.
        const HookInstanceConfig config =
            ParseHookInstanceConfigShowingErrors(link.hookConfig, channelFormat_, formatCode_);
        channelFormat_ = config.channelFormat;
        fixedChannelFormat_ = config.fixedChannelConfig ? 1 : 0;
        media_ = config.media;
        coreCallback_ = link.callback;

        Util::Stopwatch stopwatch;
        stopwatch.Start();
        // During this constructor virtual calls reach PluginHook's own versions, so a callback the
        // core makes while opening gets the defaults below, not a derived class's overrides.
        openCoreInstance(link, scanning);
        openDuration_ = stopwatch.ElapsedSeconds();
        monoAuxiliary_ = cachedDescription_->description.auxInputsAsOneChannel() ? 1 : 0;
    }
    // Reserved here so that the audio thread need not grow the buffers for ordinary blocks.
    blockMidi_.reserve(kReservedBlockMidiEvents);
}

void PluginHook::openCoreInstance(const CoreLink& link, bool scanning)
{
    // Without a core config no request is sent and coreInstance_ stays null.
    const std::optional<std::string> coreConfig = ExtractCoreConfigShowingErrors(link.hookConfig);
    if (!coreConfig) {
        return;
    }
    auto record = std::make_unique<OpenInstanceRecord>();
    // Clears the padding between the fields as well, and has to come before any field is set.
    std::memset(record.get(), 0, sizeof *record);
    record->hookCallback = PluginHookCallback;
    // PluginHookCallback casts its instance pointer straight back to PluginHook*, so the address
    // stored here must be of exactly that type.
    record->hook = this;
    CopyTextField(record->corePath, link.corePath);
    CopyTextField(record->coreConfig, *coreConfig);
    CopyTextField(record->shortName, ShortName().value_or(std::string()));
    record->formatCode = formatCode_;
    // The core's handle arrives through this pointer into the hook itself, which stays valid
    // because a hook cannot be copied.
    record->instanceHandle = &coreInstance_;
    record->sampleRate = sampleRate_;
    record->channelFormat = channelFormat_;
    record->scanning = scanning ? 1 : 0;
    // Not through callCore: there is no core instance yet and the lock is not held.
    link.callback(kHookMagic, static_cast<int32_t>(CoreOpcode::OpenInstance), 1, nullptr, record.get());
}

PluginHook::~PluginHook()
{
    // The derived part is already destroyed here, so callbacks made while closing reach
    // PluginHook's own versions. core_ still holds the shared handle during the call.
    callCore(CoreOpcode::CloseInstance, 1, nullptr);
    coreInstance_ = nullptr;
    // core_ is released with the members; whatever the core still touched is gone by then.
}

const CoreDescription* PluginHook::description() const
{
    return cachedDescription_ && cachedDescription_->isValid() ? &cachedDescription_->description : nullptr;
}

// Only an Open request is timed, whatever its answer; other kinds leave the last duration in
// place. A core that asks for the duration while the editor is still opening gets the previous
// one, 0 at first.
int32_t PluginHook::editorRequest(EditorRequestRecord& record)
{
    const bool opening = record.kind == static_cast<int32_t>(EditorRequestKind::Open);
    Util::Stopwatch stopwatch;
    if (opening) {
        stopwatch.Start();
    }
    const int32_t result = callCore(CoreOpcode::EditorRequest, 1, &record);
    if (opening) {
        editorOpenDuration_.exchange(stopwatch.ElapsedSeconds());
    }
    return result;
}

int32_t PluginHook::keyEvent(KeyEventRecord& record) { return callCore(CoreOpcode::KeyEvent, 1, &record); }

int32_t PluginHook::wheelEvent(WheelEventRecord& record) { return callCore(CoreOpcode::WheelEvent, 1, &record); }

bool PluginHook::onHookOpcode20() { return false; }

void PluginHook::log(const char*, size_t) {}

// The callback passes this number to the core as it is, unlike the bool answers, which it turns
// into results or record fields.
int32_t PluginHook::onHookOpcode21(uint32_t, int32_t, int32_t, int64_t) { return 5; }

// Any answer but 0 gives 0, which a caller cannot tell from a stored value of 0.
int32_t PluginHook::getIndexedValue(int32_t index)
{
    IndexedValueRecord record{};
    return callCore(CoreOpcode::GetIndexedValue, static_cast<uint32_t>(index), &record) == 0 ? record.value : 0;
}

std::string PluginHook::getIndexedText(int32_t index, int32_t value)
{
    IndexedTextRecord record{};
    record.value = value;
    if (callCore(CoreOpcode::GetIndexedText, static_cast<uint32_t>(index), &record) == 0) {
        return {};
    }
    // Ends the text inside the fixed buffer whatever the core wrote, so the conversion to a string
    // cannot run past it; a text filling the whole buffer loses its last byte.
    record.text[kIndexedTextSize - 1] = '\0';
    return record.text;
}

void PluginHook::getHostInfo(HostInfoRecord& record)
{
    std::lock_guard<InstanceLock> guard(lock_);
    // Looked up on the first request only. A name given earlier through setHostName wins and is
    // not lowercased here.
    if (hostName_.empty()) {
        hostName_ = Util::ToLowerAscii(Util::HostExecutableName());
    }
    record.nameLength = static_cast<int32_t>(hostName_.size());
    // Borrowed from hostName_, not copied: the pointer holds only until the name changes or the
    // hook goes.
    record.name = hostName_.c_str();
    record.zero = 0;
    record.offersExtension = 0;
}

void PluginHook::onHookOpcode14(HookOpcode14Record& reply) { reply.present = 0; }

bool PluginHook::onHookOpcode15(void*) { return false; }

void PluginHook::parameterGesture(int32_t, int32_t, float) {}

void PluginHook::coreChanged(uint32_t, int32_t) {}

void PluginHook::onHookOpcode3(uint32_t) {}

bool PluginHook::onHookOpcode10(uint8_t& out)
{
    out = 0;
    return true;
}

bool PluginHook::resizeEditor(int32_t, int32_t) { return false; }

bool PluginHook::onHookOpcode16(int32_t, int32_t, int32_t, int64_t, void*) { return false; }

void PluginHook::onHookOpcode17(bool& flag, int32_t& first, int32_t& second)
{
    flag = false;
    first = 0;
    second = 0;
}

float PluginHook::openDuration() const { return static_cast<float>(openDuration_); }

float PluginHook::editorOpenDuration() const { return static_cast<float>(editorOpenDuration_.load()); }

void PluginHook::setSampleRateAndFormat(uint32_t arg, float sampleRate, int32_t channelFormat)
{
    // Both values must match exactly to skip the request. Going from 44100 to 48000 with the same
    // format stores and sends the pair again.
    if (sampleRate == sampleRate_ && channelFormat == channelFormat_) {
        return;
    }
    LastSampleRate().exchange(sampleRate);
    LastChannelFormat().exchange(channelFormat);
    sampleRate_ = sampleRate;
    channelFormat_ = channelFormat;
    SampleRateAndFormatRecord record{sampleRate, channelFormat};
    callCore(CoreOpcode::SetSampleRateAndFormat, arg, &record);
}

void PluginHook::activate()
{
    if (active_ == 1) {
        return;
    }
    // Set before the request, so active() already gives the new state while the core handles it.
    // As the flag starts at 0, deactivate on a fresh instance sends nothing.
    active_ = 1;
    ActiveRecord record{1};
    callCore(CoreOpcode::SetActive, 0, &record);
}

void PluginHook::deactivate()
{
    if (active_ == 0) {
        return;
    }
    active_ = 0;
    ActiveRecord record{0};
    callCore(CoreOpcode::SetActive, 0, &record);
}

void PluginHook::setHostName(const std::string& name)
{
    std::lock_guard<InstanceLock> guard(lock_);
    hostName_ = name;
}

void PluginHook::setChannelName(const std::optional<std::string>& name)
{
    std::lock_guard<InstanceLock> guard(lock_);
    // No name and an empty name count as different, so going from one to the other is reported.
    if (name == channelName_) {
        return;
    }
    channelName_ = name;
    // The request carries no name; the core fetches it with getChannelName. The new name is
    // therefore stored first, and callCore lets the lock go during the call.
    callCore(CoreOpcode::ChannelNameChanged, 1, nullptr);
}

void PluginHook::getChannelName(ChannelNameRecord& record)
{
    std::lock_guard<InstanceLock> guard(lock_);
    if (!channelName_) {
        // Length and bytes are left untouched in this case, so the reader must look at known
        // first.
        record.known = 0;
        return;
    }
    record.known = 1;
    record.length = static_cast<int32_t>(channelName_->size());
    record.bytes = channelName_->data();
}

// Gives 0 until setUiThread has recorded a thread, since the overload takes 0 as none recorded.
uint32_t PluginHook::uiThreadFlag() const { return uiThreadFlag(CurrentThreadNumber()); }
