#include "hook/call_core.h"

using namespace qvcore;

int32_t CoreFailureAnswer(CoreOpcode opcode) { return opcode == CoreOpcode::GetIndexedText ? 0 : 1; }
