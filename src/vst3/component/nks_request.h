#pragma once
// The component's fixed answers to the NKS host's requests; nothing reaches the core.
#include <cstdint>

// nksMode: the description's NKS mode (0 none, 2 refused, anything else answered). The code's
// high 16 bits name the request class, its low 16 bits the property. Answers 1 when handled,
// after writing the answer into data where the request has one; 0 without writing otherwise.
int32_t AnswerNksRequest(int32_t nksMode, int32_t code, int64_t size, void* data);
