#include "tools/searchpaths/IRSearchDialog.h"
#include "app/ground/AppPreferences.h"
#include "tests/tools/StandInToolHost.h"
#include "tests/tools/ToolTestSupport.h"
#include "tests/tools/searchpaths/SearchFolders.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "tools/searchpaths/SearchPathTools.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// A tree the walk takes a while over, with one file of each name wanted at its end.
void makeLargeTree (const juce::File& root, int files)
{
    for (int i = 0; i < files; ++i)
        root.getChildFile (juce::String (i / 500)).getChildFile ("f" + juce::String (i) + ".wav").create();
}
} // namespace

TEST (IRSearchDialog, EndsWithOneWhenTheSearchFinishes)
{
    SearchFolders folders;
    const auto found = folders.file ("lib/cab.syx");
    AppPreferences preferences;
    preferences.irSearchPaths = folders.root.getFile().getFullPathName();
    auto paths = nineEntries();
    paths.set (8, "/gone/cab.syx");

    ProgramSkin skin;
    KeptCommands commands;
    IRSearchDialog dialog ({ preferences, skin.skin, commands }, paths);
    ShownToolPanel shown (dialog, "Searching");
    dialog.startSearch();
    EXPECT_EQ (shown.waitForResult (10000), IRSearchDialog::resultFinished);
    EXPECT_FALSE (dialog.isSearchRunning());
    EXPECT_EQ (paths[8], found.getFullPathName());
    // The bar shows its value at its own next tick, which a loaded machine delays.
    juce::Image shot;
    runMessagesUntil ([&]
                      {
                          shot = shown.snapshot();
                          return ReferenceImage::matchesFile (shot, ReferenceImage::fileFor ("ir-search")); },
                      5000);
    EXPECT_TRUE (ReferenceImage::matches (shot, "ir-search"));
}

namespace
{
// Holds the walk inside its call at the first entry of a folder, as a network
// folder that stopped answering would, until the test lets it go.
struct HeldWalk
{
    explicit HeldWalk (juce::String folderName) : folder (std::move (folderName)) {}

    IRSearchThread::EntryHook hook()
    {
        return [this] (const juce::File& entry)
        {
            if (entry.getParentDirectory().getFileName() != folder || held.exchange (true))
                return;
            reached.signal();
            release.wait (-1);
            returned = true;
        };
    }

    const juce::String folder;
    std::atomic<bool> held { false }, returned { false };
    juce::WaitableEvent reached, release;
};
} // namespace

// Cancel is answered while the walk is still held: the panel says it is
// stopping and stays up; the walk is never killed, and when its call returns
// it ends at its next entry. Then the panel closes with 0, keeping the entry
// found before.
TEST (IRSearchDialog, CancelAnswersAtOnceAndWaitsForTheHeldWalkToEnd)
{
    SearchFolders folders;
    const auto found = folders.file ("a/first.syx");
    makeLargeTree (folders.folder ("b"), 20);

    AppPreferences preferences;
    preferences.irSearchPaths = folders.root.getFile().getChildFile ("a").getFullPathName() + ";" + folders.root.getFile().getChildFile ("b").getFullPathName();
    juce::StringArray paths;
    paths.add ("/gone/first.syx");
    for (int i = 1; i < IRSearchThread::numEntries; ++i)
        paths.add ("/gone/missing" + juce::String (i) + ".syx");

    HeldWalk walk ("b");
    ProgramSkin skin;
    KeptCommands commands;
    IRSearchDialog dialog ({ preferences, skin.skin, commands }, paths, walk.hook());
    ShownToolPanel shown (dialog, "Searching");
    dialog.startSearch();
    // The first entry is found at once; the second walk is held in "b".
    ASSERT_TRUE (walk.reached.wait (10000));
    auto* cancel = findChildButton (dialog, "cancelButton");
    ASSERT_NE (cancel, nullptr);
    cancel->triggerClick();
    runMessagesUntil ([]
                      { return false; },
                      200);

    EXPECT_FALSE (walk.returned) << "Cancel returned while the walk is still held";
    EXPECT_TRUE (dialog.isSearchRunning());
    EXPECT_TRUE (shown.getWindow().isCurrentlyModal()) << "the panel stays up, busy";
    EXPECT_FALSE (cancel->isEnabled());
    // The bar eases to its value over a few ticks.
    juce::Image shot;
    runMessagesUntil ([&]
                      {
                          shot = shown.snapshot();
                          return ReferenceImage::matchesFile (shot, ReferenceImage::fileFor ("ir-search-stopping")); },
                      3000);
    EXPECT_TRUE (ReferenceImage::matches (shot, "ir-search-stopping"));

    walk.release.signal();
    EXPECT_EQ (shown.waitForResult (10000), IRSearchDialog::resultCancelled);
    EXPECT_TRUE (walk.returned) << "the walk's call came back; it was not killed";
    EXPECT_FALSE (dialog.isSearchRunning());
    EXPECT_EQ (paths[0], found.getFullPathName());
    EXPECT_EQ (paths[1], "/gone/missing1.syx");
}

// The panel may go (its window closed) while the walk is held: it does not
// wait, and the walk, let go later, ends touching nothing of the panel's.
TEST (IRSearchDialog, APanelGoneWhileTheWalkIsHeldLeavesItToEnd)
{
    SearchFolders folders;
    makeLargeTree (folders.folder ("b"), 20);
    AppPreferences preferences;
    preferences.irSearchPaths = folders.root.getFile().getChildFile ("b").getFullPathName();
    auto paths = std::make_unique<juce::StringArray> (nineEntries());
    paths->set (0, "/gone/missing.syx");

    HeldWalk walk ("b");
    SkinManager noSkin;
    KeptCommands commands;
    auto dialog = std::make_unique<IRSearchDialog> (ToolBasics { preferences, noSkin, commands }, *paths, walk.hook());
    dialog->startSearch();
    ASSERT_TRUE (walk.reached.wait (10000));
    dialog.reset();
    paths.reset();
    EXPECT_FALSE (walk.returned);

    walk.release.signal();
    EXPECT_TRUE (runMessagesUntil ([&walk]
                                   { return walk.returned.load(); },
                                   10000));
}

TEST (IRSearchDialog, TheInstalledSearchShowsItsWindowAndReportsWhenDone)
{
    SearchFolders folders;
    const auto found = folders.file ("pack/cab.syx");
    StandInToolHost host;
    host.preferences.irSearchPaths = folders.root.getFile().getFullPathName();
    ToolFactories tools;
    installSearchPathTools (tools);
    ASSERT_TRUE (tools.missingIRSearch != nullptr);

    juce::StringArray paths ("/gone/cab.syx");
    bool done = false;
    tools.missingIRSearch (host.basics(), paths, [&]
                           { done = true; });
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return done; },
                                   10000));
    EXPECT_EQ (paths[0], found.getFullPathName());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "the window went with the search";
}
