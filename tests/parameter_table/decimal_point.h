#pragma once
// Makes the process's decimal separator a point for the life of the object.
#include "util/number_format.h"

class DecimalPoint {
public:
    DecimalPoint() : saved_(Util::DecimalSeparator) { Util::DecimalSeparator = '.'; }
    ~DecimalPoint() { Util::DecimalSeparator = saved_; }
    DecimalPoint(const DecimalPoint&) = delete;
    DecimalPoint& operator=(const DecimalPoint&) = delete;

private:
    char saved_;
};
