/*
 * Keeps the time of each damage report and each title once, then measures the longest stretch
 * without a report from what watchUntil has gathered.
 */
#include "tests/app/PaintGapWatch.h"

#include <algorithm>

void PaintGapWatch::watchUntil (Clock::time_point deadline)
{
    damage.watchUntil (deadline, [this] (const std::string& title, Clock::time_point seen)
                       {
                           reports.push_back (seen);
                           if (std::find (titles.begin(), titles.end(), title) == titles.end())
                               titles.push_back (title);
                           return false; });
}

PaintGapWatch::Clock::duration PaintGapWatch::longestGap (Clock::time_point from, Clock::time_point to) const
{
    Clock::duration longest {};
    auto last = from;
    // Needs the reports in time order: from 0 to 100 with reports at 30 and 90, the gaps are 30,
    // 60 and 10.
    for (const auto report : reports)
        if (report > from && report < to)
        {
            longest = std::max (longest, report - last);
            last = report;
        }
    return std::max (longest, to - last);
}
