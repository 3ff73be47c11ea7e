/*
 * Runs two operations in alternating order and reduces their per-operation times to medians, which
 * a few disturbed rounds barely move.
 */
#include "rounds.h"

#include <algorithm>

// Takes a copy, so sorting leaves the caller's round order intact. The values 9, 1, 4, 2 give 3;
// no values give 0.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double SideBySide::firstMedian() const { return Median(first); }
double SideBySide::secondMedian() const { return Median(second); }

// Can differ from the difference of the medians: 10, 20, 60 against 9, 30, 20 gives 1, not 0.
double SideBySide::differenceMedian() const
{
    std::vector<double> differences;
    for (size_t i = 0; i < first.size() && i < second.size(); ++i)
        differences.push_back(first[i] - second[i]);
    return Median(differences);
}

SideBySide MeasureSideBySide(int rounds, int batch, const std::function<double(int)>& first,
                             const std::function<double(int)>& second)
{
    SideBySide result;
    for (int round = 0; round < rounds; ++round) {
        double firstNs = 0.0;
        double secondNs = 0.0;
        if (round % 2 == 0) {
            firstNs = first(batch);
            secondNs = second(batch);
        } else {
            secondNs = second(batch);
            firstNs = first(batch);
        }
        // The batch size is a divisor and must not be zero.
        result.first.push_back(firstNs / batch);
        result.second.push_back(secondNs / batch);
    }
    return result;
}
