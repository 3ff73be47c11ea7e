#pragma once
// Side-by-side measurement: the two sides run in alternating rounds (the first side of a round
// alternates too), so slow phases of a shared machine hit both alike; medians of rounds are kept.
#include <functional>
#include <vector>

struct SideBySide {
    std::vector<double> first;   // ns per operation of each round
    std::vector<double> second;
    double firstMedian() const;
    double secondMedian() const;
    // Median of the per-round differences first - second.
    double differenceMedian() const;
};

double Median(std::vector<double> values);

// Runs rounds of batch operations per side; each callable times one batch itself and returns
// its nanoseconds. Figures are per operation.
SideBySide MeasureSideBySide(int rounds, int batch, const std::function<double(int)>& first,
                             const std::function<double(int)>& second);
