/*
 * Polls the owner's value until asked to exit and hands it to the window only when it differs from
 * the last one seen, at first 0.
 */
#include "widgets/ZEBProgressDialog.h"

ZEBProgressDialog::ZEBProgressDialog (const juce::String& title, bool hasCancelButton)
    : juce::ThreadWithProgressWindow (title, true, hasCancelButton)
{
}

void ZEBProgressDialog::run()
{
    while (! threadShouldExit())
    {
        const auto current = value.load();
        if (current != lastValue)
        {
            lastValue = current;
            setProgress (current);
        }
        wait (checkIntervalMs);
    }
}
