#pragma once

#include "tests/support/x11/DamageWatch.h"

#include <string>
#include <vector>

/** Watches the display for drawing into any top-level window, those there
    when the watch starts and those made after, and keeps the time of every
    report: the longest gap between two reports tells how long no window of
    the display was drawn into. */
class PaintGapWatch
{
public:
    using Clock = DamageWatch::Clock;

    /** Whether the display opened and has the damage extension. */
    bool isAvailable() const { return damage.isAvailable(); }

    /** Takes the reports until the deadline. */
    void watchUntil (Clock::time_point deadline);

    /** The longest time between from, the reports and to with no report. */
    Clock::duration longestGap (Clock::time_point from, Clock::time_point to) const;
    /** The titles of the windows drawn into. */
    const std::vector<std::string>& getTitlesDrawn() const { return titles; }

private:
    DamageWatch damage { DamageWatch::Windows::presentToo };
    std::vector<Clock::time_point> reports;
    std::vector<std::string> titles;
};
