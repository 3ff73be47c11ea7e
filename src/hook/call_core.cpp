/*
 * Supplies the failure answer callCore gives when there is no core.
 */
#include "hook/call_core.h"

int32_t CoreFailureAnswer(CoreOpcode opcode) { return opcode == CoreOpcode::GetIndexedText ? 0 : 1; }
