#pragma once

#include <juce_graphics/juce_graphics.h>

// The text as it fits maxWidth in the font: whole when it fits, else cut in
// its middle with an ellipsis, so that long file names that differ only at
// their ends can still be told apart.
juce::String elideInMiddle (const juce::String& text, const juce::Font& font, float maxWidth);
