// A library of a core's own, shipped beside it.
#include <cstdint>

extern "C" __declspec(dllexport) int32_t CompanionAnswer() { return 42; }
