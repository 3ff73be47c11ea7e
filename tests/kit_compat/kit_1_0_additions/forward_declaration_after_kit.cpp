// A source that includes the kit before a header that forward-declares one of its records.
#include "qvcore/process_records.h"
#include "peak_meter.h"

float PeakOfFirstBlock(const ProcessRecord& block) { return PeakOfBlock(block); }
