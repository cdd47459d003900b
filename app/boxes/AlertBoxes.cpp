/*
 * Routes error alerts and the transaction engine's warnings through one function that shows an
 * asynchronous JUCE box.
 */
#include "app/boxes/AlertBoxes.h"

void showWarningBox (const juce::String& title, const juce::String& message)
{
    // Returns before the user answers; with no callback passed, callers get no word of the
    // dismissal.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK");
}

void showErrorAlert (const juce::String& message)
{
    showWarningBox ("Error", message);
}

void AlertBoxSink::showWarning (const juce::String& title, const juce::String& message)
{
    showWarningBox (title, message);
}
