#pragma once

#include <algorithm>
#include <vector>

/** The middle of the values, or the mean of the two middle ones. */
inline double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}
