#pragma once
// The core's description of itself, asked for once per plug-in format code and kept for the life
// of the process.
#include <cstdint>

#include "qvcore/core_description.h"

// The cached entry for formatCode; on the first request the core is loaded if needed, described
// and released again. A failed description stays failed. The reference stays valid for the
// life of the process.
const qvcore::CachedCoreDescription& DescribeCore(int32_t formatCode);
