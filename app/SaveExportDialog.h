#pragma once

#include <juce_core/juce_core.h>

/** The panel beside the mixer through which the mix leaves the program. */
class SaveExportDialog
{
public:
    /** The text without the nine characters no file name may hold on any
        system (\ / : * ? " < > |); every other character stays, in order. */
    static juce::String removeIllegalFileNameChars (const juce::String& text);
};
