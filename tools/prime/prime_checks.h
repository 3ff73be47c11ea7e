#pragma once
// What the module would refuse or warn about when it reads the resources qvprime writes.
#include <string>
#include <vector>

#include "prime_options.h"

struct PrimeCheck {
    std::vector<std::string> errors;    // any error: nothing is written
    std::vector<std::string> warnings;  // written anyway, reported
};

PrimeCheck CheckPrimeOptions(const PrimeOptions& options);
