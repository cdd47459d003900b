#pragma once

// Drives the program's own chooser in a test's window as a user does: its
// name box, its list and its buttons.

#include "app/boxes/ChooserWindow.h"

/** The chooser showing now; null when none is. */
ChooserWindow* shownChooser();

/** The chooser showing now, once one shows within the time; null when none did. */
ChooserWindow* waitForChooser (int timeoutMs = 5000);

/** The chooser showing now once it shows the folder within the time; null when none did. */
ChooserWindow* waitForChooserAt (const juce::File& folder, int timeoutMs = 5000);

/** Types the text (a name, or a path) into the chooser's name box and presses
    Return there: a file is chosen, a folder entered. */
void typeAndReturn (ChooserWindow& chooser, const juce::String& text);

/** Enters the folder by its path, then chooses it with the choose button. */
void chooseFolder (ChooserWindow& chooser, const juce::File& folder);
