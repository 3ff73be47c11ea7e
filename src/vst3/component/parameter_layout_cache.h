#pragma once
// Every instance of a product gets the same parameter descriptions from its core. The layout
// built from the last answer is kept for the process, and an equal answer shares it instead of
// building the same entries (texts, value lists, the controller proxies) once more.
#include <memory>
#include <vector>

#include "qvcore/parameter_records.h"
#include "vst3/component/parameter_table.h"

// The layout for the core's answer: the kept one when the answer reads the same in every field
// the entries are made of and the options are equal, else a new one, which is then kept.
std::shared_ptr<const ParameterLayout> SharedParameterLayout(std::vector<qvcore::ParameterDescription> descriptions,
                                                             ParameterTableOptions options);
