// The web-page link opens the browser from a thread of its own and answers on
// the message thread; ThreadSanitizer runs these too (scripts/tsan.sh).

#include "app/boxes/WebPageLink.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// An opener on the PATH that notes each address it is given and ends with
// the status given: 0 as when a browser took the page, 3 as when none did.
struct Opener
{
    // Puts the folder first on the PATH, so this script is found before an opener installed on the
    // machine.
    explicit Opener (int status)
    {
        folder.getFile().createDirectory();
        const auto opener = folder.getFile().getChildFile ("xdg-open");
        // Each run appends one line, so several openings share the file. The line ending is given
        // as "\n" because the framework's default has a carriage return, which would spoil the
        // script's first line.
        opener.replaceWithText ("#!/bin/sh\necho \"$1\" >> '" + notes.getFullPathName() + "'\nexit " + juce::String (status) + "\n", false, false, "\n");
        opener.setExecutePermission (true);
        setenv ("PATH", (folder.getFile().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }
    ~Opener()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.getFile().deleteRecursively();
    }

    // Sorted, because pages opened from separate threads may be noted in any order.
    juce::StringArray opened() const
    {
        juce::StringArray lines;
        lines.addLines (notes.loadFileAsString());
        lines.removeEmptyStrings();
        lines.sort (false);
        return lines;
    }

    // The order of these members matters: the notes' path is built from the folder's. The notes
    // lie beside the folder, not in it.
    juce::TemporaryFile folder { "bin" };
    const juce::File notes { folder.getFile().getSiblingFile (folder.getFile().getFileName() + "-opened.txt") };
    const juce::String oldPath { getenv ("PATH") };
};

// Goes through all desktop windows, since several boxes can be open at once and the current modal
// component is only one of them.
juce::Array<juce::AlertWindow*> noBrowserBoxes()
{
    juce::Array<juce::AlertWindow*> boxes;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); alert != nullptr && alert->getName() == noBrowserTitle)
            boxes.add (alert);
    return boxes;
}

// Kept in sorted order, as both tests compare it with a sorted list.
const juce::StringArray pages { "https://example.com/a", "https://example.com/b", "https://example.com/c" };
} // namespace

TEST (WebPageLink, PagesOpenedTogetherEachReachTheBrowserAndNoBoxShows)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Opener browser (0);
    for (auto& page : pages)
        openWebPage (page);

    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return browser.opened().size() == pages.size(); },
                                   8000));
    EXPECT_EQ (browser.opened(), pages);
    // The script notes the address before it exits, so its status arrives later; this pause gives
    // a wrongly shown box time to appear.
    runMessagesUntil ([]
                      { return false; },
                      300);
    EXPECT_TRUE (noBrowserBoxes().isEmpty());
}

TEST (WebPageLink, WithNoBrowserEachPageSaysSoOnceOnTheMessageThread)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Opener noBrowser (3);
    for (auto& page : pages)
        openWebPage (page);

    EXPECT_TRUE (runMessagesUntil ([]
                                   { return noBrowserBoxes().size() == 3; },
                                   8000));
    juce::StringArray shown;
    // The loop runs over an array of its own, so closing a box does not disturb it. Each address
    // is read before its box is told to close.
    for (auto* box : noBrowserBoxes())
    {
        shown.add (box->getTextEditorContents ("address"));
        box->exitModalState (0);
    }
    shown.sort (false);
    EXPECT_EQ (shown, pages);
    // The boxes go only as messages are handled, so this lets them close before the framework
    // shuts down with the test.
    runMessagesUntil ([]
                      { return noBrowserBoxes().isEmpty(); },
                      2000);
}
