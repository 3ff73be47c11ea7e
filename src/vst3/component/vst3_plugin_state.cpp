// The component's state is the hook's state blob, written to and read from the host's stream.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "pluginterfaces/base/ibstream.h"
#include "sdk/vst/failure_answer.h"
#include "vst3/component/state_buffer.h"
#include "vst3/component/state_stream_reader.h"
#include "vst3/component/vst3_plugin.h"

using namespace Steinberg;

namespace {

// Sets a flag for as long as it lives, so that every exit clears it.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// The number of bytes from the stream's position to its end, with the position left where it
// was; empty when the stream cannot say.
std::optional<int64> RemainingBytes(IBStream& stream)
{
    int64 start = 0;
    int64 end = 0;
    if (stream.tell(&start) != kResultOk || stream.seek(0, IBStream::kIBSeekEnd, &end) != kResultOk)
        return std::nullopt;
    if (stream.seek(start, IBStream::kIBSeekSet, nullptr) != kResultOk)
        return std::nullopt;
    return end > start ? end - start : 0;
}

// Reads the size bytes the stream says it has left, however it cuts them up, in pieces into
// bytes: the buffer grows only with bytes that arrived, so a stream that claims far more than it
// holds is refused without taking memory for its claim, and memory of earlier states is reused.
// False when not all of them arrive.
bool ReadRemaining(IBStream& stream, int32 size, std::vector<uint8_t>& bytes)
{
    constexpr int32 kLargestPiece = 1 << 20;
    int32 done = 0;
    while (done < size) {
        const int32 wanted = std::min(kLargestPiece, size - done);
        const size_t needed = static_cast<size_t>(done) + static_cast<size_t>(wanted);
        if (bytes.size() < needed)
            bytes.resize(needed);
        int32 read = 0;
        if (stream.read(bytes.data() + done, wanted, &read) != kResultOk || read <= 0 || read > wanted)
            return false;
        done += read;
    }
    bytes.resize(static_cast<size_t>(size));  // shrinking keeps the memory
    return true;
}

}  // namespace

tresult PLUGIN_API VST3Plugin::getState(IBStream* state)
try {
    if (!state)
        return kResultFalse;
    std::lock_guard<Util::Mutex> hold(savingStateMutex_);
    StateBuffer blob;
    if (!getPluginState(blob.bytes()))
        return kResultFalse;
    // The payload size is bounded well below 2 GiB, so the whole blob fits one write.
    const int32 size = static_cast<int32>(blob.bytes().size());
    int32 written = 0;
    if (state->write(blob.bytes().data(), size, &written) != kResultOk)
        return kResultFalse;
    return written == size ? kResultOk : kResultFalse;
} catch (...) {
    return FailureForCurrentException();
}

tresult PLUGIN_API VST3Plugin::setState(IBStream* state)
try {
    std::lock_guard<InstanceLock> hold(lock_);
    const FlagScope restoring(restoringState_);
    if (!state)
        return kResultFalse;

    const std::optional<int64> remaining = RemainingBytes(*state);
    if (!remaining)
        return kResultFalse;
    if (*remaining == 0)
        return kResultOk;
    // The hook hands the core a state's size as an int32: a longer remainder cannot be passed
    // on whole, and cutting it short would hand the core part of a state as if it were all.
    if (*remaining > std::numeric_limits<int32_t>::max())
        return kResultFalse;

    StateBuffer read;
    std::vector<uint8_t>& bytes = read.bytes();
    if (!ReadRemaining(*state, static_cast<int32>(*remaining), bytes))
        return kResultFalse;
    const std::optional<StateByteRange> chosen = SelectStateBytes(bytes.data(), bytes.size());
    if (!chosen)
        return kResultFalse;
    return setPluginState(bytes.data() + chosen->offset, chosen->size) ? kResultOk : kResultFalse;
} catch (...) {
    return FailureForCurrentException();
}
