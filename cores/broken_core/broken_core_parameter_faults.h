#pragma once
// The faults of the broken core's parameter list that its kept states must catch: a later build's
// list reordered or renamed under the same payload, and names kept states must take as they come.
#include <vector>

#include "broken_core_faults.h"
#include "qvcore/kit/parameter_definition.h"

// The list the fault makes of Gain and Mode, in that order.
void LayParameterFaultOver(Fault fault, std::vector<qvcore::ParameterDefinition>& parameters);

// Whether the payload's fields are the values in reverse order of the parameter list: a later
// build whose fields or parameters were reordered.
bool StoresFieldsReversed(Fault fault);
