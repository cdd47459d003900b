#pragma once

#include "device/transactions/CommSinks.h"
#include "widgets/ZEBProgressBar.h"

/** The transaction engine's progress, shown on the main window's progress
    bar while a view shows one: the program hands it to the engine once, and
    the view that made the bar shows the progress on it until it goes.
    Message thread only, as the engine calls it. */
class ProgressBarSink : public CommProgressSink
{
public:
    /** The bar the progress shows on; null while no view shows one. */
    void showOn (ZEBProgressBar* barToUse) { bar = barToUse; }

    void setProgressValue (double value) override
    {
        if (bar != nullptr)
            bar->progress = value;
    }
    void setProgressText (const juce::String& text) override
    {
        if (bar != nullptr)
            bar->setTextToDisplay (text);
    }
    void setProgressVisible (bool visible) override
    {
        if (bar != nullptr)
            bar->setVisible (visible);
    }

private:
    ZEBProgressBar* bar = nullptr;
};
