#pragma once
// The demo cores' saved state: a 12-byte header (magic, format version, value count, each a
// little-endian uint32) and then one little-endian float32 plain value per parameter.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "parameter_set.h"

inline constexpr uint32_t kStateFormatVersion = 1;
inline constexpr size_t kStateHeaderSize = 12;

std::vector<uint8_t> EncodeState(uint32_t magic, const ParameterSet& parameters);
size_t EncodedStateSize(const ParameterSet& parameters);

// Loads a state into the parameters. Refused, with the parameters untouched, when the bytes are
// short, carry another magic or an unknown format version, or their size disagrees with their
// value count. A state with fewer values than there are parameters (saved before parameters were
// added) leaves the others at their defaults; values beyond the known parameters are ignored.
bool DecodeState(uint32_t magic, const uint8_t* bytes, size_t size, ParameterSet& parameters);

// A state handed over whole: either the hook's blob (its 12-byte header naming layoutId, then
// the payload) or a bare payload. Loads whichever of the two it is; a blob saved under a layout
// version above layoutVersion is refused, its payload may mean something else.
bool DecodeRawState(uint32_t magic, uint32_t layoutId, uint32_t layoutVersion, const uint8_t* bytes, size_t size,
                    ParameterSet& parameters);
