#pragma once
// States cut short, as a host hands back a song file that was cut or a state an earlier build
// wrote shorter: a core must refuse such a state or restore valid values from it, and never read
// past its end. Each state is cut at every length below its own (at every 4-byte field boundary
// and a few lengths between, for a long one) and handed over as the module hands it, the bytes
// ending at a no-access page.
#include <string>
#include <vector>

#include "check_report.h"
#include "core_session.h"
#include "qvcore/core_description.h"
#include "qvcore/parameter_records.h"

namespace HostTool {

// This build's state and every state kept in keptFolder (none when it is empty) that is this
// product's. parameters: none after a parameter fault, and then the values are not judged.
void CheckCutStates(const CoreConnection& core, const qvcore::CoreDescription& product,
                    const std::vector<qvcore::ParameterDescription>& parameters, const std::string& keptFolder,
                    Report& report);

}  // namespace HostTool
