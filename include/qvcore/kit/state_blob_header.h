#pragma once
// A state handed over whole (CoreOpcode::LoadRawState) told apart: the module's header and a
// payload, or bytes of the core's own.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "qvcore/global_names_switch.h"
#include "qvcore/state_records.h"

namespace qvcore {

// The module's header, when the bytes begin with one whose payload size matches what follows.
inline std::optional<StateBlobHeader> StateBlobHeaderOf(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size < kStateBlobHeaderSize)
        return std::nullopt;
    const StateBlobHeader header = ReadStateBlobHeader(bytes);
    if (header.payloadSize != size - kStateBlobHeaderSize)
        return std::nullopt;
    return header;
}

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::StateBlobHeaderOf;
#endif
