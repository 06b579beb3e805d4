#pragma once
// Number conversions of the grid lists' layout rules: the truncation to an
// integer the rules ask for, kept within int (a huge or broken rectangle in a
// skin never overflows), and how many steps of a pitch fit into a length (no
// division by a pitch of 0 or less). Any thread.
#include <algorithm>
#include <climits>
#include <cmath>

namespace gridmath {

// Truncates towards 0; NaN gives 0, values beyond int the nearest end.
inline int toInt(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

// (int)(length / pitch); 0 for a pitch of 0 or less.
inline int fitCount(double length, double pitch)
{
    return pitch > 0 ? toInt(length / pitch) : 0;
}

// The same, at least 1.
inline int fitCountAtLeastOne(double length, double pitch)
{
    return std::max(1, fitCount(length, pitch));
}

}  // namespace gridmath
