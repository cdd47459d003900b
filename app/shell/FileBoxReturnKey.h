#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One Return on a file's path typed into a file chooser's file box chooses
    that file, in every chooser of the program. The framework's browser takes
    such a Return as a move to the file's folder, with the file's name left in
    the box, and needs a second Return to choose it.

    A path typed this way is one with a folder in it; in a chooser for opening
    it must name a file that exists, in one for saving anything but a folder.
    A path to a folder still moves the list there, and a name alone still
    chooses as the framework does.

    While it exists it watches the keyboard focus: a chooser's file box is
    taken over the first time it gets the focus, which it must have before
    anything is typed into it. Message thread only. */
class FileBoxReturnKey : private juce::FocusChangeListener
{
public:
    FileBoxReturnKey();
    ~FileBoxReturnKey() override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    static void takeOver (juce::TextEditor& fileBox, juce::FileBrowserComponent& browser);
    static bool namesFileToChoose (const juce::FileBrowserComponent& browser, const juce::String& typed);

    JUCE_DECLARE_NON_COPYABLE (FileBoxReturnKey)
};
