#pragma once

#include <juce_core/juce_core.h>

/** A non-blocking message box with the warning icon, the given title and one
    "OK" button. */
void showWarningAlert (const juce::String& title, const juce::String& message);

/** A non-blocking message box with the warning icon, title "Error" and "OK". */
void showErrorAlert (const juce::String& message);

/** A non-blocking message box with the info icon, no title and "OK": the help
    buttons' answer. */
void showHelpAlert (const juce::String& message);
