#pragma once
// The figures of this process that a leak per module load would make grow.
#include <cstddef>

struct ProcessFigures {
    bool known;  // false when the system could not say
    size_t privateBytes;
    unsigned long handles;
};

ProcessFigures CurrentProcessFigures();
