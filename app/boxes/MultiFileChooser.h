#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A chooser for opening several files at once whose file box also takes a
    typed path. The framework's own chooser locks that box whenever more than
    one file may be picked, so a user could only pick with the mouse.

    Files picked in the list are chosen as they stand; text typed into the box
    (an absolute path, or a name or path within the folder shown) chooses that
    one file when it exists. Return on a typed path to a folder moves the
    list there.

    The window is modal without blocking: `launch` returns at once and the
    callback gets the files (none on Cancel) once the window has closed.
    Deleting the chooser closes a window still open, without a callback.
    Message thread only. */
class MultiFileChooser
{
public:
    using Callback = std::function<void (const juce::Array<juce::File>&)>;

    MultiFileChooser (const juce::String& title, const juce::File& startFolder, const juce::String& patterns);
    ~MultiFileChooser();

    void launch (Callback chosen);

    /** The files the window would give if Open were pressed now. */
    juce::Array<juce::File> getChosenFiles() const;

    /** Whether a browser is one of these choosers', whose list picks several files. */
    static bool picksSeveralFiles (const juce::FileBrowserComponent& browser);

private:
    class Browser;

    void finished (int result);

    // Declared in the order each needs the one before it to the end of its life.
    juce::WildcardFileFilter filter;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<juce::FileChooserDialogBox> window;
    Callback chosen;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MultiFileChooser)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFileChooser)
};
