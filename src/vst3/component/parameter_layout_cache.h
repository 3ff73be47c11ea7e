#pragma once
// Every instance of a product gets the same parameter descriptions from its core. The layout
// built from the last answer is kept for the process, and an equal answer shares it instead of
// building the same entries (texts, value lists, the controller proxies) once more. The records
// the core fills are kept too: a block of 6440 bytes per parameter, allocated and freed per
// instance, made some instances many times slower depending on the state of the heap.
#include <cstddef>
#include <memory>
#include <vector>

#include "qvcore/parameter_records.h"
#include "vst3/component/parameter_table.h"

// count zero-filled records for the core to fill: the kept ones when no other construction holds
// them, else new ones. Throws std::bad_alloc when count records cannot be had.
std::vector<qvcore::ParameterDescription> BorrowDescriptionRecords(size_t count);
// Keeps the records for the next construction once an answer has met a kept layout (the largest
// block up to 4 MiB is the one kept). Until then they are freed: the first instance leaves their
// memory to the allocations that follow it.
void ReturnDescriptionRecords(std::vector<qvcore::ParameterDescription> records);

// The layout for the core's answer: the kept one when the answer reads the same in every field
// the entries are made of and the options are equal, else a new one, which is then kept.
std::shared_ptr<const ParameterLayout> SharedParameterLayout(const std::vector<qvcore::ParameterDescription>& descriptions,
                                                             ParameterTableOptions options);
