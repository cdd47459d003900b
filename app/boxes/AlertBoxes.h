#pragma once

#include "device/transactions/CommSinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A non-blocking box with the warning icon, the title "Error" and "OK". */
void showErrorAlert (const juce::String& message);

/** A non-blocking box with the warning icon, the given title and "OK". */
void showWarningBox (const juce::String& title, const juce::String& message);

/** The transaction engine's alerts as non-blocking warning boxes. Message
    thread only, like the engine. */
class AlertBoxSink : public CommAlertSink
{
public:
    void showWarning (const juce::String& title, const juce::String& message) override;
};
