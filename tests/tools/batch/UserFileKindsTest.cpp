// Every path that writes or reads a user's file, over every kind of file a
// user's folder may hold: each row states the sound outcome, and none may
// hang, abort or leave a file others may use that was not so before. The
// system's own marks decide what is read-only (the permission bits, or
// Windows' read-only attribute), so the rows hold under root too.
#include "UserFileKinds.h"

#include "../../ir/core/SyxTestImages.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/AppPreferencesFile.h"
#include "ir/core/FileData.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IrFile.h"
#include "ir/engine/SessionFile.h"
#include "platform/FileRead.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/browser/BrowseDialogThread.h"
#include "tools/searchpaths/IRSearchThread.h"

using namespace userfilekinds;

namespace
{
int countTemporaries (const juce::File& root)
{
    int count = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFiles))
        count += isReplacementFileName (entry.getFile().getFileName()) ? 1 : 0;
    return count;
}

juce::MemoryBlock irImage (const juce::String& name)
{
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    return makeIrFileImage (name, samples.data(), false);
}

struct Writer
{
    const char* what;
    const char* extension;
    juce::Result (*write) (const juce::File&);
    // Whether a refusal names the file and says why: the user's files do;
    // the program's own settings only report that they were not saved.
    bool refusalSaysWhy;
};

const Writer writers[] = {
    { "session save and Save As", ".cls", [] (const juce::File& f)
      { return SessionFile::write (f, SessionFile::Content {}); },
      true },
    { "settings", ".settings", [] (const juce::File& f)
      {
          AppPreferencesFile settings (f);
          settings.setValue ("BROWSE_DIR", "/");
          return settings.saveIfNeeded() ? juce::Result::ok() : juce::Result::fail ("not saved");
      },
      false },
    { "Save Mix to File and the capture save, the unit's image", ".syx", [] (const juce::File& f)
      { return writeSyxFile (f.getFullPathName(), syxtest::cabImage ("Mix", syxtest::decayingTone (2040), 7), 7); },
      true },
    { "Save Mix to File, the capture save and the batch outputs, the .ir", ".ir", [] (const juce::File& f)
      { return writeIrFile (f.getFullPathName(), "Mix", std::vector<double> (irFileSampleCount, 0.5).data(), false); },
      true },
};

// A writer writes through links with the mode of what it replaces (the
// POSIX build's bits); a link to a device or a FIFO, or a FIFO named
// directly, becomes a file with a new file's bits; a read-only file is
// refused and left; a file in a read-only folder is written in place; long
// and CJK names are written; no temporary file is left.
void expectWritersTake (const Kinds& kinds)
{
    const auto old = irImage ("old");
    for (const auto& writer : writers)
    {
        for (const auto& [kind, what] : kinds)
        {
            SCOPED_TRACE (juce::String (writer.what) + ", " + what);
            TestFolder folder;
            const auto root = folder.getFolder();
            const auto placed = place (kind, root, "target", writer.extension, old);
            const auto modeBefore = modeOf (placed.holder);
            const auto temporariesBefore = countTemporaries (root);

            const auto written = writer.write (placed.named);

            const auto holder = kind == Kind::linkToNull ? placed.named : placed.holder;
            expectModeAfterWrite (kind, modeBefore, holder);
            if (kind == Kind::readOnly)
            {
                EXPECT_TRUE (written.failed());
                if (writer.refusalSaysWhy)
                {
                    EXPECT_EQ (written.getErrorMessage(), placed.named.getFullPathName() + " is read-only; it was left unchanged.");
                }
                EXPECT_EQ (loadBytes (holder), old);
            }
            else
            {
                EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
                EXPECT_NE (loadBytes (holder), old);
                if (kind == Kind::link || kind == Kind::chain)
                {
                    EXPECT_TRUE (placed.named.isSymbolicLink());
                }
            }
            EXPECT_EQ (countTemporaries (root), temporariesBefore);
            unlock (root);
        }
    }
}

enum class Seen
{
    taken, // listed, found or converted
    passedBy, // not listed, not found, or ended the run as unreadable
    refused, // named as read-only and passed by
};

Seen expectedFor (Kind kind)
{
    switch (kind)
    {
        case Kind::linkToNull:
        case Kind::fifo:
        case Kind::sparse4GB:
        case Kind::leftOverTemporary:
            return Seen::passedBy;
        case Kind::readOnly:
            return Seen::refused;
        default:
            return Seen::taken;
    }
}

// The walks see only what a leftOverTemporary row left: its own file.
juce::File seenFile (Kind kind, const Placed& placed)
{
    return kind == Kind::leftOverTemporary ? placed.temporary->getFile() : placed.named;
}

// cab.ir as a file of the kind, as the readers meet it: a left-over
// temporary stands alone, without the file it was to replace.
Placed placeCab (Kind kind, const juce::File& root)
{
    auto placed = place (kind, root, "cab", ".ir", irImage ("cab"));
    if (kind == Kind::leftOverTemporary)
        placed.named.deleteFile();
    return placed;
}

// The browser lists what is an IR and passes by what is not or cannot be
// read without waiting; a read-only file is listed, it is only read. A
// left-over temporary has no row here: its name has no IR's ending, and the
// browser lists only names with one.
void expectTheBrowserLists (const Kinds& kinds)
{
    for (const auto& [kind, what] : kinds)
    {
        if (kind == Kind::leftOverTemporary)
            continue;
        SCOPED_TRACE (what);
        TestFolder folder;
        const auto root = folder.getFolder();
        const auto placed = placeCab (kind, root);

        BrowseDialogThread thread;
        thread.setFolder (root.getFullPathName());
        thread.startThread();
        ASSERT_TRUE (thread.waitForThreadToExit (20000));
        BrowseDialogThread::Entries entries;
        thread.takeResults (entries);
        bool listed = false;
        for (auto& entry : entries)
            listed = listed || entry->tooltip == seenFile (kind, placed).getFullPathName();
        EXPECT_EQ (listed, expectedFor (kind) != Seen::passedBy);
        unlock (root);
    }
}

// The missing-IR search finds a moved IR by its name whatever kind of file
// holds it, ends without waiting on any, and never offers a temporary file.
void expectTheSearchFinds (const Kinds& kinds)
{
    for (const auto& [kind, what] : kinds)
    {
        SCOPED_TRACE (what);
        TestFolder folder;
        const auto root = folder.getFolder();
        const auto placed = placeCab (kind, root);
        const auto wanted = seenFile (kind, placed).getFileName();
        const juce::String gone = "/gone/";

        AppPreferences preferences;
        preferences.irSearchPaths = root.getFullPathName();
        juce::StringArray paths;
        paths.add (gone + wanted);
        while (paths.size() < IRSearchThread::numEntries)
            paths.add ({});
        IRSearchThread search (paths, preferences);
        search.startSearch();
        ASSERT_TRUE (search.waitForEnd (20000));
        const auto found = search.getPaths()[0];
        if (kind == Kind::leftOverTemporary)
        {
            EXPECT_EQ (found, gone + wanted);
        }
        else
        {
            EXPECT_TRUE (found.endsWith (juce::File::getSeparatorString() + wanted)) << found;
        }
        unlock (root);
    }
}

// A batch tool that rewrites its sources in place (copy file name) takes
// each kind under its own rule: it converts what it can read and write,
// ends at what it cannot read, names what it may not write and goes on, and
// never lists a temporary file.
void expectTheBatchToolTakes (const Kinds& kinds)
{
    for (const auto& [kind, what] : kinds)
    {
        SCOPED_TRACE (what);
        TestFolder folder;
        const auto source = folder.file ("source");
        const auto placed = place (kind, source, "cab", ".ir", irImage ("old"));
        if (kind == Kind::leftOverTemporary)
            placed.named.deleteFile();
        // Read as the program reads: a FIFO here must not hold the test.
        juce::MemoryBlock before;
        readRegularFile (placed.holder, 1 << 20, before);

        // The left-over is passed by for being a temporary, not for its
        // name's ending: here the run's pattern takes every name.
        RecordingReport report;
        CopyFilenameToIRNameThread worker (makeJob (folder, kind == Kind::leftOverTemporary ? "*" : "*.syx;*.ir"), report);
        worker.startThread();
        ASSERT_TRUE (worker.waitForThreadToExit (20000)) << "the run waits on the file";

        switch (expectedFor (kind))
        {
            case Seen::taken:
                EXPECT_EQ (report.outcome.converted, 1);
                EXPECT_NE (loadBytes (placed.holder), before);
                break;
            case Seen::refused:
                EXPECT_FALSE (report.outcome.stoppedEarly());
                EXPECT_EQ (report.failures, juce::StringArray (readOnlyFileText (placed.named)));
                EXPECT_EQ (loadBytes (placed.holder), before);
                break;
            case Seen::passedBy:
                EXPECT_EQ (report.outcome.converted, 0);
                if (kind == Kind::leftOverTemporary)
                {
                    EXPECT_EQ (report.outcome.filesFound, 0);
                }
                else
                {
                    EXPECT_EQ (report.outcome.stoppedAt, placed.named);
                }
                break;
        }
        unlock (source);
    }
}

// Every kind this system's folders hold.
Kinds kindsHere()
{
    auto kinds = commonKinds;
    kinds.insert (kinds.end(), systemKinds.begin(), systemKinds.end());
    return kinds;
}
} // namespace

TEST (UserFileKinds, WritersWriteWithTheModeTheyFoundOrRefuseByName)
{
    expectWritersTake (kindsHere());
}

TEST (UserFileKinds, TheBrowserListsIRsAndPassesByTheRest)
{
    expectTheBrowserLists (kindsHere());
}

TEST (UserFileKinds, TheMissingIRSearchFindsByNameAndEnds)
{
    expectTheSearchFinds (kindsHere());
}

TEST (UserFileKinds, ABatchToolTakesEachKindUnderItsRule)
{
    expectTheBatchToolTakes (kindsHere());
}

// Each path takes a link, or a chain of them, as the file it leads to.
TEST (UserFileKinds, EveryPathTakesALinkAsTheFileItLeadsTo)
{
    TAVRIN_SKIP_UNLESS_LINKS_CAN_BE_MADE();
    expectWritersTake (linkKinds);
    expectTheBrowserLists (linkKinds);
    expectTheSearchFinds (linkKinds);
    expectTheBatchToolTakes (linkKinds);
}
