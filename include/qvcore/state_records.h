#pragma once
// Records of the state requests.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qvcore/global_names_switch.h"
#include "qvcore/plain_record.h"

namespace qvcore {

enum class StateTransferRequest : int32_t {
    ReportSize = 0,    // the core reports its payload size
    WritePayload = 3,  // the core writes its payload into the buffer
    ReadPayload = 4,   // the core reads a stored payload from the buffer
};

// Record of CoreOpcode::StateTransfer.
struct StateTransferRecord {
    int32_t request;  // a StateTransferRequest
    uint8_t failed;   // 0 on entry for ReportSize and WritePayload; set nonzero by the core on failure
    uint8_t pad0[3];
    int32_t payloadSize;  // out for ReportSize, in for the others
    uint8_t pad1[4];
    void* payload;
    uint8_t pad2[4];
    int32_t layoutVersion;  // of the stored payload (ReadPayload)
};
static_assert(offsetof(StateTransferRecord, request) == 0);
static_assert(offsetof(StateTransferRecord, failed) == 4);
static_assert(offsetof(StateTransferRecord, pad0) == 5);
static_assert(offsetof(StateTransferRecord, payloadSize) == 8);
static_assert(offsetof(StateTransferRecord, pad1) == 12);
static_assert(offsetof(StateTransferRecord, payload) == 16);
static_assert(offsetof(StateTransferRecord, pad2) == 24);
static_assert(offsetof(StateTransferRecord, layoutVersion) == 28);
static_assert(sizeof(StateTransferRecord) == 32);
static_assert(kIsPlainRecord<StateTransferRecord>);

// The 12 bytes the module puts before the core's payload when it saves a state, from the
// description's layout fields. A state handed over whole (CoreOpcode::LoadRawState) may begin with
// them: one saved under an older or newer layout version, another layout identifier, or with a
// size that does not match.
struct StateBlobHeader {
    uint32_t layoutId;
    uint32_t layoutVersion;
    uint32_t payloadSize;  // the bytes that follow
};
static_assert(offsetof(StateBlobHeader, layoutId) == 0);
static_assert(offsetof(StateBlobHeader, layoutVersion) == 4);
static_assert(offsetof(StateBlobHeader, payloadSize) == 8);
static_assert(sizeof(StateBlobHeader) == 12);
static_assert(kIsPlainRecord<StateBlobHeader>);

inline constexpr size_t kStateBlobHeaderSize = sizeof(StateBlobHeader);

// The header at the start of blob, which holds at least kStateBlobHeaderSize bytes.
inline StateBlobHeader ReadStateBlobHeader(const uint8_t* blob)
{
    StateBlobHeader header;
    std::memcpy(&header, blob, sizeof header);
    return header;
}

// Record of CoreOpcode::LoadRawState: a state handed to the core as a whole.
struct RawStateRecord {
    uint8_t failed;  // 0 on entry
    uint8_t pad0[3];
    int32_t size;
    const void* bytes;
};
static_assert(offsetof(RawStateRecord, failed) == 0);
static_assert(offsetof(RawStateRecord, pad0) == 1);
static_assert(offsetof(RawStateRecord, size) == 4);
static_assert(offsetof(RawStateRecord, bytes) == 8);
static_assert(sizeof(RawStateRecord) == 16);
static_assert(kIsPlainRecord<RawStateRecord>);

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::StateTransferRequest;
using qvcore::StateTransferRecord;
using qvcore::StateBlobHeader;
using qvcore::RawStateRecord;
using qvcore::kStateBlobHeaderSize;
using qvcore::ReadStateBlobHeader;
#endif
