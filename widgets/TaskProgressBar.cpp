#include "widgets/TaskProgressBar.h"

TaskProgressBar::TaskProgressBar (double& progress) : juce::ProgressBar (progress) {}

void TaskProgressBar::setPolling (bool shouldPoll)
{
    polling = shouldPoll;
    if (polling)
    {
        settle.stopTimer();
        // The stock bar starts its poll here when it is visible.
        juce::ProgressBar::visibilityChanged();
        return;
    }
    settle.startTimer (settleMs);
}

void TaskProgressBar::showValue()
{
    // A poll going on reads it; else one runs until the bar has drawn it.
    if (! polling)
    {
        setPolling (true);
        setPolling (false);
    }
}

void TaskProgressBar::Settle::timerCallback()
{
    stopTimer();
    bar.stopPolling();
}

void TaskProgressBar::visibilityChanged()
{
    // Hiding always stops the stock bar's poll; showing starts it only for a task.
    if (polling || ! isVisible())
        juce::ProgressBar::visibilityChanged();
}

void TaskProgressBar::stopPolling()
{
    // The stock bar stops its poll only when it is hidden, and is shown again
    // without one.
    if (isVisible())
    {
        setVisible (false);
        setVisible (true);
    }
}
