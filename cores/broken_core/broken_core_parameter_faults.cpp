#include "broken_core_parameter_faults.h"

#include <algorithm>

void LayParameterFaultOver(Fault fault, std::vector<qvcore::ParameterDefinition>& parameters)
{
    switch (fault) {
    case Fault::ParametersReordered: std::reverse(parameters.begin(), parameters.end()); break;
    case Fault::ParameterRenamed: parameters[0].name = "Level"; break;
    case Fault::TwoParametersOneName: parameters[1].name = parameters[0].name; break;
    case Fault::Latin1ParameterName: parameters[1].name = "M\xF6" "de"; break;
    default: break;
    }
}

// Reordered parameters keep the payload as it was: Gain's field first, which is now the last value.
bool StoresFieldsReversed(Fault fault) { return fault == Fault::StateFieldsReordered || fault == Fault::ParametersReordered; }
