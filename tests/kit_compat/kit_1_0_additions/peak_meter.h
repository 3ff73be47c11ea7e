#pragma once
// A header of a kit-1.0 core that names the block without including the kit: a forward declaration.
struct ProcessRecord;

float PeakOfBlock(const ProcessRecord& block);
