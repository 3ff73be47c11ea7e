#pragma once
// The effect half of the layout matrix: one offered row in one host, asked for, set up and
// processed with separate or in-place buffers, checked from the core's side and the host's.
#include "matrix_support/layout_matrix.h"

namespace LayoutMatrix {

struct EffectProduct {
    uint32_t auxInputs = 0;
    bool monoAuxiliary = false;  // the core takes one side-chain channel
    uint32_t auxOutputs = 0;
    bool surroundInEveryHost = false;
};

qvcore::CoreDescription EffectDescription(const EffectProduct& product);

// The row a request for row selects in the host: Reaper means 7.1 by 0xFF.
const Row& RowSelected(const Row& row, Host host);
bool Offered(const EffectProduct& product, const Row& row, Host host);

// Asks for the row (with every auxiliary input listed) and, when the host may have it, processes
// one block through it; otherwise checks the refusal.
void CheckEffectRow(const EffectProduct& product, Host host, const Row& row, bool inPlace);

}  // namespace LayoutMatrix
