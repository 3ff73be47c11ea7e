#pragma once
// The broken core's faults of the processing path, each in a core of its own kind: an instrument
// with an auxiliary output, or a ducker keyed by its side-chain.
#include <memory>

#include "broken_core_faults.h"
#include "qvcore/core_description.h"
#include "qvcore/instance_records.h"
#include "qvcore/kit/core_instance.h"

// Whether the fault is one of these.
bool IsProcessFault(Fault fault);
// The description's kind, buses and layouts for the fault, over the broken core's own.
void DescribeProcessFault(Fault fault, qvcore::CoreDescription& description);
std::unique_ptr<qvcore::CoreInstance> MakeProcessFaultCore(Fault fault, const qvcore::OpenInstanceRecord& open);
