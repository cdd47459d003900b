#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A progress bar that follows its value only while a task runs. The stock bar
    polls its value 33 times a second for as long as it is visible, even inside
    a hidden panel with nothing running; this one polls from setPolling (true)
    until a moment after setPolling (false), long enough to draw the value the
    task left, and then stands still.
    Message thread only. */
class TaskProgressBar : public juce::ProgressBar
{
public:
    /** Enough for the bar's eased fill to cross its whole width. */
    static constexpr int settleMs = 1500;

    explicit TaskProgressBar (double& progress);

    void setPolling (bool shouldPoll);
    bool isPolling() const noexcept { return polling; }

    /** Draws the value as it stands now, a task running or not: the stock bar
        draws only a value its poll has read. */
    void showValue();

protected:
    void visibilityChanged() override;

private:
    /** Ends the poll settleMs after the task, unless another task has begun. */
    struct Settle : public juce::Timer
    {
        explicit Settle (TaskProgressBar& owner) : bar (owner) {}
        void timerCallback() override;
        TaskProgressBar& bar;
    };

    void stopPolling();

    bool polling = false;
    Settle settle { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaskProgressBar)
};

/** A task's progress and the bar that follows it. The value is kept here, so
    a panel whose skin has no bar still knows how far its task got. */
struct TaskProgress
{
    double value = 0.0;
    std::unique_ptr<TaskProgressBar> bar;
};
