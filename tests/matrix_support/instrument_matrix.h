#pragma once
// The instrument half of the layout matrix: the main output (stereo or mono) and the auxiliary
// outputs as the core's stereo slots, the side-chain on input bus 0, in every host.
#include "matrix_support/layout_matrix.h"

namespace LayoutMatrix {

struct InstrumentProduct {
    bool monoOutput = false;  // offers only "Mono Out"
    uint32_t auxInputs = 0;
    bool monoAuxiliary = false;
    uint32_t auxOutputs = 0;
};

qvcore::CoreDescription InstrumentDescription(const InstrumentProduct& product);

// The arrangement requests an instrument meets, accepted by its main output alone.
void CheckInstrumentRequests(const InstrumentProduct& product, Host host);

// One block with the main output and the first outputBuses - 1 auxiliary outputs (and the
// side-chain when the product has one), at the channel format code the component has.
void CheckInstrumentBlock(const InstrumentProduct& product, VST3Plugin& component, int32_t outputBuses);

// A block whose side-chain (input bus 0) shares its buffers with the main output: the core still
// gets the host's side-chain signal, and nothing is allocated.
void CheckInPlaceSideChain(const InstrumentProduct& product, VST3Plugin& component);

// Output buses the core must not get: a main bus of 0 or 3 channels.
void CheckRefusedInstrumentBlocks(const InstrumentProduct& product, VST3Plugin& component);

}  // namespace LayoutMatrix
