#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The label's text padded with spaces to an IR name's stored width of 32,
    as the unit's name field takes it; an empty text stays empty, a longer one
    is returned whole, and no label gives an empty text. */
juce::String getPaddedEditorText (const juce::Label* label);
