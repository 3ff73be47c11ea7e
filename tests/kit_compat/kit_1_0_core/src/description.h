#pragma once
#include "qvcore/core_description.h"

// The state's layout: raise the version whenever the saved bytes change meaning.
inline constexpr uint32_t kStateLayoutId = 0x4D795472;  // 'MyTr'
inline constexpr uint32_t kStateLayoutVersion = 1;

void DescribeProduct(CoreDescription& description);
