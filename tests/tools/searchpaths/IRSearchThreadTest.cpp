#include "app/ground/AppPreferences.h"
#include "tests/tools/StandInToolHost.h"
#include "tests/tools/ToolTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "tools/searchpaths/IRSearchDialog.h"
#include "tools/searchpaths/SearchPathTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

namespace
{
struct SearchFolders
{
    juce::TemporaryFile root { "search" };

    SearchFolders() { root.getFile().createDirectory(); }
    ~SearchFolders() { root.getFile().deleteRecursively(); }

    juce::File file (const juce::String& relative) const
    {
        auto f = root.getFile().getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("ir");
        return f;
    }

    juce::File folder (const juce::String& relative) const
    {
        auto f = root.getFile().getChildFile (relative);
        f.createDirectory();
        return f;
    }
};

// Runs one whole pass on the test's thread, as the search thread would.
juce::StringArray searchPass (juce::StringArray paths, const juce::String& setting, double* progress = nullptr)
{
    AppPreferences preferences;
    preferences.irSearchPaths = setting;
    IRSearchThread search (paths, preferences);
    search.startSearch();
    EXPECT_TRUE (search.waitForEnd (10000));
    if (progress != nullptr)
        *progress = search.getProgress();
    return search.getPaths();
}

juce::StringArray nineEntries()
{
    juce::StringArray paths;
    for (int i = 0; i < IRSearchThread::numEntries; ++i)
        paths.add ({});
    return paths;
}
} // namespace

TEST (IRSearchThread, ReplacesAMissingEntryByTheFirstFileOfItsNameInTheSearchFolders)
{
    SearchFolders folders;
    const auto first = folders.folder ("first");
    folders.file ("first/other.syx");
    const auto found = folders.file ("second/pack/cab.syx");
    const auto present = folders.file ("here/present.wav");

    juce::StringArray paths;
    for (int i = 0; i < IRSearchThread::numEntries; ++i)
        paths.add (present.getFullPathName());
    paths.set (3, "/no/such/folder/cab.syx");
    paths.set (5, "/no/such/folder/unknown.ir");

    double progress = 0.0;
    const auto result = searchPass (paths, first.getFullPathName() + ";" + folders.root.getFile().getChildFile ("second").getFullPathName(), &progress);

    EXPECT_EQ (result[3], found.getFullPathName());
    for (int i : { 0, 1, 2, 4, 5, 6, 7, 8 })
        EXPECT_EQ (result[i], paths[i]) << i;
    EXPECT_EQ (progress, IRSearchThread::lastProgress);
}

TEST (IRSearchThread, TakesTheFileNameAfterTheLastSeparatorOfEitherKind)
{
    SearchFolders folders;
    const auto found = folders.file ("lib/cab.syx");
    const struct
    {
        const char* entry;
        bool found;
    } cases[] = {
        { "C:\\Users\\someone\\IRs\\cab.syx", true }, // no "/": split at "\"
        { "/old/place\\x/cab.syx", true }, // a "/" present: split at the last "/"
        { "/old/place/x\\cab.syx", false }, // the name would be "x\cab.syx"
        { "cab.syx", true }, // a bare name in no folder
    };
    for (auto& c : cases)
    {
        auto paths = nineEntries();
        paths.set (0, c.entry);
        const auto result = searchPass (paths, folders.root.getFile().getFullPathName());
        EXPECT_EQ (result[0], c.found ? found.getFullPathName() : juce::String (c.entry)) << c.entry;
    }
}

// Libraries move between systems whose names ignore case and this one: the
// extension is found in any case, the rest of the name only as written.
TEST (IRSearchThread, FindsTheNameWithItsExtensionInAnyCase)
{
    SearchFolders folders;
    const auto wav = folders.file ("lib/X.WAV");
    const auto syx = folders.file ("lib/deep/cab.SyX");
    folders.file ("lib/CAB2.ir");
    const struct
    {
        const char* entry;
        juce::String found; // empty: the entry stays
    } cases[] = {
        { "/gone/X.wav", wav.getFullPathName() },
        { "/gone/cab.syx", syx.getFullPathName() },
        { "/gone/cab2.ir", {} },
        { "/gone/X.WAVE", {} },
    };
    for (auto& c : cases)
    {
        auto paths = nineEntries();
        paths.set (0, c.entry);
        const auto result = searchPass (paths, folders.root.getFile().getFullPathName());
        EXPECT_EQ (result[0], c.found.isNotEmpty() ? c.found : juce::String (c.entry)) << c.entry;
    }
}

TEST (IRSearchThread, LooksOnlyAtTheFirstFileEachFolderYieldsForTheName)
{
    // "?" is a wildcard to the walk: cab1.syx matches it without being the file.
    SearchFolders folders;
    folders.file ("a/cab1.syx");
    const auto exact = folders.file ("b/cab?.syx");
    auto paths = nineEntries();
    paths.set (0, "/gone/cab?.syx");
    const auto setting = folders.root.getFile().getChildFile ("a").getFullPathName() + ";" + folders.root.getFile().getChildFile ("b").getFullPathName();
    EXPECT_EQ (searchPass (paths, setting)[0], exact.getFullPathName());
}

TEST (IRSearchThread, LeavesExistingAndEmptyEntriesAndEndsInALinkLoop)
{
    SearchFolders folders;
    const auto loop = folders.folder ("loop");
    ASSERT_EQ (symlink (loop.getFullPathName().toRawUTF8(), loop.getChildFile ("again").getFullPathName().toRawUTF8()), 0);
    folders.file ("loop/inner/cab.syx");

    // A relative entry names a file of the current folder.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folders.folder ("cwd").setAsCurrentWorkingDirectory();
    folders.file ("cwd/local.syx");

    auto paths = nineEntries();
    paths.set (0, "local.syx");
    paths.set (1, "/gone/cab.syx");
    paths.set (2, "/gone/nowhere.syx");
    paths.set (3, "/gone/" + loop.getFileName()); // names a folder, so it is searched for
    const auto result = searchPass (paths, loop.getFullPathName());
    previous.setAsCurrentWorkingDirectory();

    EXPECT_EQ (result[0], "local.syx");
    EXPECT_TRUE (result[1].endsWith ("/inner/cab.syx")) << result[1];
    EXPECT_EQ (result[2], "/gone/nowhere.syx");
    EXPECT_EQ (result[3], paths[3]);
}

TEST (IRSearchThread, FindsNothingWithoutSearchFolders)
{
    SearchFolders folders;
    folders.file ("cab.syx");
    AppPreferences preferences;
    IRSearchThread search ({}, preferences);
    search.startSearch();
    EXPECT_TRUE (search.waitForEnd (5000));
    EXPECT_TRUE (search.findInSearchPaths ("cab.syx").isEmpty());
}

// The dialog ------------------------------------------------------------------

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
