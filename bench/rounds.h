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
// The value below which the given fraction of the values lie (linear between neighbours).
double Percentile(std::vector<double> values, double fraction);

// Runs every side once per round; the side that starts a round moves on by one each round, so
// slow phases of a shared machine hit all sides alike. Each side does and times its own work.
void RunInterleaved(int rounds, const std::vector<std::function<void()>>& sides);

// Runs rounds of batch operations per side; each callable times one batch itself and returns
// its nanoseconds. Figures are per operation.
SideBySide MeasureSideBySide(int rounds, int batch, const std::function<double(int)>& first,
                             const std::function<double(int)>& second);
