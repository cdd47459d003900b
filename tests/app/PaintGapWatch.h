#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

/** Watches the X server, as another client, for drawing into any top-level
    window: those there when the watch starts and those made after. Every
    damage report is timed as this client sees it, so the longest gap between
    two reports tells how long no window of the display was drawn into. */
class PaintGapWatch
{
public:
    using Clock = std::chrono::steady_clock;

    PaintGapWatch();
    ~PaintGapWatch();

    /** Whether the display opened and has the damage extension. */
    bool isAvailable() const { return available; }

    /** Takes the reports until the deadline. */
    void watchUntil (Clock::time_point deadline);

    /** The longest time between from, the reports and to with no report. */
    Clock::duration longestGap (Clock::time_point from, Clock::time_point to) const;
    /** The titles of the windows drawn into. */
    const std::vector<std::string>& getTitlesDrawn() const { return titles; }

private:
    // The X types, kept out of the header: Xlib's macros clash with other headers.
    using XWindow = unsigned long;
    void watch (XWindow window);
    std::string nameOf (XWindow window) const;

    struct _XDisplay* display = nullptr;
    int damageEventBase = 0;
    bool available = false;
    std::map<XWindow, unsigned long> damages;
    std::vector<Clock::time_point> reports;
    std::vector<std::string> titles;

    PaintGapWatch (const PaintGapWatch&) = delete;
    PaintGapWatch& operator= (const PaintGapWatch&) = delete;
};
