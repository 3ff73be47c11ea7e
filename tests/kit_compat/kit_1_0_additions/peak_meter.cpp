/*
 * Finds the largest absolute sample in the first two channels; a block without frames gives 0.
 */
#include "peak_meter.h"

#include <cmath>

#include "qvcore/process_records.h"

float PeakOfBlock(const ProcessRecord& block)
{
    float peak = 0;
    for (int channel = 0; channel < 2; ++channel)
        for (int32_t i = 0; i < block.frameCount; ++i)
            peak = std::fmax(peak, std::fabs(block.channels[channel][i]));
    return peak;
}
