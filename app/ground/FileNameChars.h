#pragma once

#include <juce_core/juce_core.h>

/** The text without the nine characters no file name may hold on any
    system (\ / : * ? " < > |); every other character stays, in order. */
juce::String removeIllegalFileNameChars (const juce::String& text);
