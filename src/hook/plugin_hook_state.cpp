// The hook's state blob: the core's payload behind a header naming its layout.
#include <cstring>
#include <limits>

#include "hook/plugin_hook.h"
#include "qvcore/state_records.h"
#include "hook/state_blob.h"

using namespace qvcore;

std::optional<std::vector<uint8_t>> PluginHook::getPluginState()
{
    std::vector<uint8_t> blob;
    if (!getPluginState(blob))
        return std::nullopt;
    return blob;
}

bool PluginHook::getPluginState(std::vector<uint8_t>& blob)
{
    const CoreDescription* described = description();
    StateTransferRecord query{};
    query.request = static_cast<int32_t>(StateTransferRequest::ReportSize);
    if (hasCore() && described)
        callCore(CoreOpcode::StateTransfer, 1, &query);
    // A missing core has no state to give, and a negative or absurd size is a broken answer.
    if (!hasCore() || !described || query.failed || query.payloadSize < 0 ||
        query.payloadSize > kMaxStatePayloadSize) {
        log(StateLog::SizeQueryFailed);
        return false;
    }
    const int32_t payloadSize = query.payloadSize;
    // Zeroed, not only resized: the buffer may hold another state, and the core may write less
    // than it reported.
    blob.assign(kStateBlobHeaderSize + static_cast<size_t>(payloadSize), 0);
    const StateBlobHeader header{described->stateLayoutId(), described->stateLayoutVersion(),
                                 static_cast<uint32_t>(payloadSize)};
    std::memcpy(blob.data(), &header, sizeof header);
    if (payloadSize > 0) {
        StateTransferRecord write{};
        write.request = static_cast<int32_t>(StateTransferRequest::WritePayload);
        write.payloadSize = payloadSize;
        write.payload = blob.data() + kStateBlobHeaderSize;
        callCore(CoreOpcode::StateTransfer, 1, &write);
        if (write.failed || write.payloadSize != payloadSize) {
            log(StateLog::PayloadWriteFailed);
            return false;
        }
    }
    return true;
}

bool PluginHook::setPluginState(const uint8_t* blob, size_t size)
{
    const CoreDescription* described = description();
    // Without a core nothing can take the state; a blob past the int32 size field cannot be sent.
    if (!hasCore() || !described || size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        log(StateLog::PayloadLoadFailed);
        return false;
    }
    // The size limit above has to come first, as the cases below narrow size to int32_t.
    switch (ClassifyStateBlob(*described, blob, size)) {
    case StateHandOver::TooShort:
        log(StateLog::BlobTooShort);
        return false;
    // Nothing is sent, so the core keeps its present state and the caller still gets success.
    case StateHandOver::Empty:
        return true;
    case StateHandOver::Payload: {
        StateTransferRecord load{};
        load.request = static_cast<int32_t>(StateTransferRequest::ReadPayload);
        load.payloadSize = static_cast<int32_t>(size - kStateBlobHeaderSize);
        // The record's payload pointer serves both directions and so isn't const; this request
        // asks the core to read only.
        load.payload = const_cast<uint8_t*>(blob + kStateBlobHeaderSize);
        load.layoutVersion = static_cast<int32_t>(ReadStateBlobHeader(blob).layoutVersion);
        callCore(CoreOpcode::StateTransfer, 1, &load);
        if (load.failed) {
            log(StateLog::PayloadLoadFailed);
            return false;
        }
        return true;
    }
    // The blob goes over whole, header bytes included, and the core decides whether it can use it.
    case StateHandOver::Raw: {
        RawStateRecord raw{};
        raw.size = static_cast<int32_t>(size);
        raw.bytes = blob;
        callCore(CoreOpcode::LoadRawState, 1, &raw);
        if (raw.failed) {
            log(StateLog::RawLoadRefused);
            return false;
        }
        return true;
    }
    }
    // Reached only if the classification is none of the four values handled above.
    return false;
}
