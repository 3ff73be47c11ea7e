#pragma once
// Turns the core's parameter description records into parameter entries.
#include <cstdint>
#include <string>

#include "qvcore/parameter_records.h"
#include "vst3/component/parameter_entry.h"

// Puts a NUL into the last byte of each text field, so that no text runs past its field.
void ForceTextTerminators(qvcore::ParameterDescription& description);
// True when every text already ends in its field's last byte, so forcing would change nothing.
bool TextTerminatorsInPlace(const qvcore::ParameterDescription& description);

// The entry for core parameter `id`. Name and units go through the line picker; a stepped list
// without value names gets generated ones. Non-finite min, max or default become 0, so that
// every conversion and text of the entry stays finite.
ParameterEntry EntryFromDescription(const qvcore::ParameterDescription& description, uint32_t id);

// Appends to key everything of the record that EntryFromDescription reads, texts up to their
// terminator (forced or not): two records append the same bytes exactly when their entries
// come out the same. Keep it beside EntryFromDescription and reading the same fields.
void AppendReadFields(const qvcore::ParameterDescription& description, std::string& key);
