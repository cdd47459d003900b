#include "tools/searchpaths/IRSearchThread.h"
#include "app/ground/AppPreferences.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/tools/searchpaths/SearchFolders.h"

#include <gtest/gtest.h>

namespace
{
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

// The file name of a POSIX path follows its last "/", since "\" may be part
// of a POSIX name; of a Windows drive or UNC path, its last "/" or "\".
TEST (IRSearchThread, TakesTheFileNameAsThePathsOwnSystemSplitsIt)
{
    SearchFolders folders;
    const auto found = folders.file ("lib/cab.syx");
    const struct
    {
        const char* entry;
        bool found;
    } cases[] = {
        { "C:\\Users\\someone\\IRs\\cab.syx", true },
        { "C:\\Users/someone\\IRs/x\\cab.syx", true },
        { "\\\\server\\share/IRs\\cab.syx", true },
        { "/old/place\\x/cab.syx", true },
        { "/old/place/x\\cab.syx", false }, // the name is "x\cab.syx"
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
    if ((juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0)
        GTEST_SKIP() << "Windows takes no \"?\" in a file's name, so no file can have the name this case "
                        "searches for";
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
    TAVRIN_SKIP_UNLESS_LINKS_CAN_BE_MADE();
    SearchFolders folders;
    const auto loop = folders.folder ("loop");
    ASSERT_TRUE (loop.createSymbolicLink (loop.getChildFile ("again"), false));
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
    EXPECT_TRUE (result[1].endsWith (juce::File::getSeparatorString() + "inner" + juce::File::getSeparatorString() + "cab.syx")) << result[1];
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
