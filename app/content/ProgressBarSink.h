#pragma once

#include "device/transactions/CommSinks.h"
#include "widgets/ZEBProgressBar.h"

/** The transaction engine's progress shown on the main window's progress bar.
    Message thread only, as the engine calls it. */
class ProgressBarSink : public CommProgressSink
{
public:
    explicit ProgressBarSink (ZEBProgressBar& barToUse) : bar (barToUse) {}

    void setProgressValue (double value) override { bar.progress = value; }
    void setProgressText (const juce::String& text) override { bar.setTextToDisplay (text); }
    void setProgressVisible (bool visible) override { bar.setVisible (visible); }

private:
    ZEBProgressBar& bar;
};
