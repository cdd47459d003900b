#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What a chooser is asked for: its kind, its title, where it starts and the
    files it lists. */
struct ChooserRequest
{
    enum class Kind
    {
        openFile,
        openFiles,
        saveFile,
        folder
    };

    Kind kind = Kind::openFile;
    juce::String title;
    /** The folder it opens in; for saving, the file it proposes (its folder and name). */
    juce::File start;
    /** "*.syx;*.wav": matched without regard to case; empty lists every file. */
    juce::String patterns;
    /** For saving: the files a save to the chosen file writes. The chooser
        asks before any of them replaces a file, and a Cancel there goes back
        to the chooser. Unset: the chosen file alone. */
    std::function<juce::Array<juce::File> (const juce::File& chosen)> filesWritten = {};
};
