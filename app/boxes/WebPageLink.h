#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Opens a web page in the user's browser without holding up the window.
    When no browser takes it, a box says so and holds the address, selected,
    for the user to copy. Message thread only. */
void openWebPage (const juce::String& address);

/** The box shown when no browser took the address; its text editor, named
    "address", holds the address. */
void showNoBrowserBox (const juce::String& address);

constexpr const char* noBrowserTitle = "Tavrin 3";
constexpr const char* noBrowserText = "No web browser could be opened. The page's address is below, to copy into one:";
