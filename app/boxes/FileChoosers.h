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

/** Every file and folder pick of the program goes through here. A caller
    gives the request and a callback; the chooser shows at once, modal
    without blocking, and the callback gets what was chosen (nothing on
    Cancel) once its window has closed. The callback outlives nothing by
    itself: a caller that may be gone by then checks for that (a safe
    pointer).

    The choosers' windows belong to this seam, never to their callers or to
    the framework's modal stack, so a quit with one open ends as a quit with
    none: `closeAll` closes them without their callbacks. Message thread
    only. */
namespace FileChoosers
{
using Chosen = std::function<void (const juce::Array<juce::File>&)>;

void open (const ChooserRequest& request, Chosen chosen);

/** Closes every open chooser without calling its callback. */
void closeAll();

int numOpen();
} // namespace FileChoosers
