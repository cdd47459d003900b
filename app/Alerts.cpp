/*
 * Shows one-button message boxes through JUCE's asynchronous call, so every function returns
 * before the user answers, and no caller learns when the box was closed.
 */
#include "app/Alerts.h"

#include <juce_gui_basics/juce_gui_basics.h>

void showWarningAlert (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK");
}

void showErrorAlert (const juce::String& message)
{
    showWarningAlert ("Error", message);
}

void showHelpAlert (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {}, message, "OK");
}
