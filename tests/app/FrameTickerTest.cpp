/*
 * Tests the ticker against real time: a ticker on a small component stores the time of each tick,
 * and the tests compare counts and gaps with the period. Ticks need the component to be on a
 * window, so each test adds it to one and then runs messages.
 */
#include "app/ground/FrameTicker.h"
#include "tests/widgets/WidgetTestWindow.h"

#include <gtest/gtest.h>

namespace
{
constexpr int periodMs = 50;

/** A ticker on a small component, recording when each tick came. */
struct TickedComponent
{
    TickedComponent() { component.setBounds (0, 0, 40, 40); }

    int count() const { return (int) times.size(); }
    bool waitForTicks (int n)
    {
        return WidgetTestWindow::runUntil ([&]
                                           { return count() >= n; },
                                           5000);
    }

    juce::Component component;
    // Declared before the ticker, whose callback appends to it, so it is built first and destroyed
    // last.
    std::vector<double> times;
    FrameTicker ticker { component, periodMs, [this]
                         { times.push_back (juce::Time::getMillisecondCounterHiRes()); } };
};

TEST (FrameTicker, TicksOnTheWindowsFramesNeverFasterThanItsPeriod)
{
    WidgetTestWindow window;
    TickedComponent ticked;
    window.add (ticked.component);

    // Ten ticks span nine gaps, so at least 450 ms must lie between the first and the last.
    ASSERT_TRUE (ticked.waitForTicks (10));
    // Late frames shift the schedule: ticks never bunch up to catch up.
    EXPECT_GE (ticked.times[9] - ticked.times[0], 9.0 * periodMs);
}

TEST (FrameTicker, NoTicksOffWindowOrWhilePausedAndThePeriodRestartsOnResume)
{
    TickedComponent ticked;
    WidgetTestWindow::runFor (4 * periodMs);
    EXPECT_EQ (ticked.count(), 0) << "a component on no window has no frames";

    WidgetTestWindow window;
    window.add (ticked.component);
    ASSERT_TRUE (ticked.waitForTicks (1)) << "the window's frames reach a component added later";

    ticked.ticker.setPaused (true);
    const auto pausedAt = ticked.count();
    WidgetTestWindow::runFor (4 * periodMs);
    EXPECT_EQ (ticked.count(), pausedAt);

    // Taken before resuming, so the measured gap cannot come out shorter than the real one.
    const auto resumedAt = juce::Time::getMillisecondCounterHiRes();
    ticked.ticker.setPaused (false);
    ASSERT_TRUE (ticked.waitForTicks (pausedAt + 1));
    EXPECT_GE (ticked.times.back() - resumedAt, periodMs);
}
} // namespace
