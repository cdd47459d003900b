#include "widgets/TaskProgressBar.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void idleFor (int ms)
{
    runMessagesUntil ([]
                      { return false; },
                      ms);
}
} // namespace

// Between tasks the bar keeps what it drew, whatever its value does; during a
// task it follows it, and it draws the value a task ended on.
TEST (TaskProgressBar, FollowsItsValueOnlyWhileATaskRuns)
{
    double value = 0.0;
    TaskProgressBar bar (value);
    bar.setPercentageDisplay (false);
    bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xFFFFBC00));
    bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xFF141517));
    bar.setBounds (0, 0, 400, 24);
    juce::DocumentWindow window ("Progress", juce::Colours::black, 0);
    window.setContentNonOwned (&bar, true);
    window.setVisible (true);

    value = 0.5;
    idleFor (300);
    EXPECT_LT (filledShare (bar), 0.05) << "no task: the bar does not poll";

    bar.setPolling (true);
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return std::abs (filledShare (bar) - 0.5) < 0.05; },
                                   3000))
        << filledShare (bar);

    value = 0.9;
    bar.setPolling (false);
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return std::abs (filledShare (bar) - 0.9) < 0.05; },
                                   TaskProgressBar::settleMs))
        << "the value the task ended on is drawn";
    idleFor (TaskProgressBar::settleMs);
    EXPECT_FALSE (bar.isPolling());
    EXPECT_TRUE (bar.isVisible());

    value = 0.1;
    idleFor (300);
    EXPECT_NEAR (filledShare (bar), 0.9, 0.05) << "after the task the bar stands still";

    // Hidden and shown again, it still waits for a task.
    bar.setVisible (false);
    bar.setVisible (true);
    idleFor (300);
    EXPECT_NEAR (filledShare (bar), 0.9, 0.05);
}
