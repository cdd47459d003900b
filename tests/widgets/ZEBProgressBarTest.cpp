/*
 * Shows progress bars in real windows and measures how much of them is filled while the message
 * loop runs. A bar's owner just writes a number; the bar notices it at its own timer tick, so the
 * tests poll the filled share with a time limit rather than reading it once. The second test
 * follows the same path through a dialog whose value is written on another thread.
 */
#include "widgets/ZEBProgressBar.h"
#include "tests/widgets/GuiTestSupport.h"
#include "widgets/ZEBProgressDialog.h"

#include <gtest/gtest.h>

namespace
{
const auto fillColour = juce::Colour (0xFFFFBC00);
const auto trackColour = juce::Colour (0xFF141517);

// Gives the bar two known colours and shows it. The window doesn't own the bar, so the bar has to
// be declared first and outlive it.
class BarWindow
{
public:
    explicit BarWindow (juce::Component& bar)
    {
        bar.setColour (juce::ProgressBar::foregroundColourId, fillColour);
        bar.setColour (juce::ProgressBar::backgroundColourId, trackColour);
        bar.setBounds (0, 0, 400, 24);
        // The window takes its size from the bar, so the bar's bounds must be set before this
        // call.
        window.setContentNonOwned (&bar, true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);
    }

private:
    juce::DocumentWindow window { "Progress", juce::Colours::black, 0 };
};
} // namespace

TEST (ZEBProgressBar, ShowsTheValueItsOwnerWritesAtItsNextTick)
{
    ZEBProgressBar bar;
    // The percentage text would be drawn across the fill and could distort the measured share.
    bar.setPercentageDisplay (false);
    BarWindow window (bar);

    // The condition is false throughout, so this simply runs the loop for 100 ms and lets the
    // first ticks pass.
    runMessagesUntil ([]
                      { return false; },
                      100);
    EXPECT_LT (filledShare (bar), 0.05);

    bar.progress = 0.5;
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return std::abs (filledShare (bar) - 0.5) < 0.05; },
                                   2000))
        << filledShare (bar);

    bar.progress = 1.0;
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return filledShare (bar) > 0.95; },
                                   2000))
        << filledShare (bar);
}

TEST (ZEBProgressDialog, WindowFollowsAValueWrittenFromAnotherThread)
{
    ZEBProgressDialog dialog ("Sending", false);
    dialog.launchThread();
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return dialog.getAlertWindow() != nullptr && dialog.getAlertWindow()->isShowing(); },
                                   3000));

    // The dialog offers no direct access to its bar, so it is looked for by type among the alert
    // window's children.
    juce::ProgressBar* bar = nullptr;
    for (auto* child : dialog.getAlertWindow()->getChildren())
        if (auto* found = dynamic_cast<juce::ProgressBar*> (child))
            bar = found;
    ASSERT_NE (bar, nullptr);
    bar->setColour (juce::ProgressBar::foregroundColourId, fillColour);
    bar->setColour (juce::ProgressBar::backgroundColourId, trackColour);
    bar->setPercentageDisplay (false);

    std::thread owner ([&]
                       { dialog.setValue (0.75); });
    // Joining first guarantees that the value has been written before the loop starts looking for
    // it.
    owner.join();

    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return std::abs (filledShare (*bar) - 0.75) < 0.08; },
                                   3000))
        << filledShare (*bar);

    // The dialog's thread has to end before the dialog goes out of scope; it gets one second.
    EXPECT_TRUE (dialog.stopThread (1000));
}
