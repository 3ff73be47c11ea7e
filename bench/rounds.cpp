/*
 * Runs competing measurements in turn and condenses their figures. MeasureSideBySide lets
 * RunInterleaved call both sides once a round, so equal indexes in first and second belong to the
 * same round, which differenceMedian relies on.
 */
#include "rounds.h"

#include <algorithm>

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // For four values and a fraction of 0.9 the position is 2.7, seven tenths of the way from the
    // third value to the fourth. The fraction must lie within 0 to 1.
    const double position = fraction * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(position);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

void RunInterleaved(int rounds, const std::vector<std::function<void()>>& sides)
{
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < sides.size(); ++i)
            sides[(static_cast<size_t>(round) + i) % sides.size()]();
}

double SideBySide::firstMedian() const { return Median(first); }
double SideBySide::secondMedian() const { return Median(second); }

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
    RunInterleaved(rounds, {[&] { result.first.push_back(first(batch) / batch); },
                            [&] { result.second.push_back(second(batch) / batch); }});
    return result;
}
