// Every path that writes or reads a user's file, over every kind of file a
// user's folder may hold: each row states the sound outcome, and none may
// hang, abort or leave a file others may write that was not so before. The
// permission bits decide what is read-only, so the rows hold under root too.
#include "BatchTestSupport.h"

#include "../../ir/core/SyxTestImages.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/AppPreferencesFile.h"
#include "ir/core/FileData.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IrFile.h"
#include "ir/engine/SessionFile.h"
#include "platform/FileRead.h"
#include "platform/ReplacementFile.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/browser/BrowseDialogThread.h"
#include "tools/searchpaths/IRSearchThread.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

enum class Kind
{
    regular,
    link,
    chain,
    linkToNull,
    fifo,
    sparse4GB,
    readOnly,
    inReadOnlyFolder,
    name250Bytes,
    cjkName,
    leftOverTemporary,
};

const std::pair<Kind, const char*> kinds[] = {
    { Kind::regular, "a regular file" },
    { Kind::link, "a link" },
    { Kind::chain, "a chain of links" },
    { Kind::linkToNull, "a link to /dev/null" },
    { Kind::fifo, "a FIFO" },
    { Kind::sparse4GB, "a 4 GB sparse file" },
    { Kind::readOnly, "a 0444 file" },
    { Kind::inReadOnlyFolder, "a file in a 0555 folder" },
    { Kind::name250Bytes, "a 250-byte name" },
    { Kind::cjkName, "a CJK name" },
    { Kind::leftOverTemporary, "a left-over temporary" },
};

constexpr unsigned fileMode = 0640;
constexpr unsigned linkedMode = 0600;

unsigned modeOf (const juce::File& file)
{
    struct stat info
    {
    };
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (unsigned) info.st_mode : 0;
}

void put (const juce::File& file, const juce::MemoryBlock& content, unsigned mode)
{
    file.getParentDirectory().createDirectory();
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        if (content.getSize() > 0)
            out.write (content.getData(), content.getSize());
    }
    ::chmod (file.getFullPathName().toRawUTF8(), mode);
}

// One kind of file under root, named base + extension where the kind leaves
// the name to the caller. What the user names, and where its content lives.
struct Placed
{
    juce::File named, holder;
    // A temporary as the writer makes and names it, holding a whole IR: as
    // long as it lives, a crash's left-over. The walks must pass it by
    // whatever name the writer gives its temporaries.
    std::shared_ptr<ReplacementFile> temporary = {};
};

Placed place (Kind kind, const juce::File& root, const juce::String& base, const juce::String& extension, const juce::MemoryBlock& content)
{
    root.createDirectory();
    auto named = root.getChildFile (base + extension);
    const auto at = [] (const juce::File& f)
    { return f.getFullPathName().toStdString(); };
    switch (kind)
    {
        case Kind::link:
        case Kind::chain:
        {
            const auto real = root.getChildFile ("lib/" + base + extension);
            put (real, content, linkedMode);
            if (kind == Kind::chain)
            {
                fs::create_symlink (at (real), at (root.getChildFile ("middle")));
                fs::create_symlink ("middle", at (named));
            }
            else
                fs::create_symlink ("lib/" + (base + extension).toStdString(), at (named));
            return { named, real };
        }
        case Kind::linkToNull:
            fs::create_symlink ("/dev/null", at (named));
            break;
        case Kind::fifo:
            ::mkfifo (at (named).c_str(), linkedMode);
            break;
        case Kind::sparse4GB:
            put (named, {}, 0644);
            ::truncate (at (named).c_str(), (off_t) 4 << 30);
            break;
        case Kind::readOnly:
            put (named, content, 0444);
            break;
        case Kind::inReadOnlyFolder:
            named = root.getChildFile ("locked/" + base + extension);
            put (named, content, fileMode);
            ::chmod (at (named.getParentDirectory()).c_str(), 0555);
            break;
        case Kind::name250Bytes:
            named = root.getChildFile (juce::String::repeatedString ("a", 250 - (int) extension.getNumBytesAsUTF8()) + extension);
            put (named, content, fileMode);
            break;
        case Kind::cjkName:
            named = root.getChildFile (juce::String::repeatedString (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 81) + extension);
            put (named, content, fileMode);
            break;
        case Kind::leftOverTemporary:
        {
            auto temporary = std::make_shared<ReplacementFile> (root);
            temporary->write (content.getData(), content.getSize());
            put (named, content, fileMode);
            return { named, named, temporary };
        }
        case Kind::regular:
            put (named, content, fileMode);
            break;
    }
    return { named, named };
}

// Lets the test folder be removed again.
void unlock (const juce::File& root)
{
    if (root.getChildFile ("locked").isDirectory())
        ::chmod (root.getChildFile ("locked").getFullPathName().toRawUTF8(), 0755);
}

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
} // namespace

// A writer writes through links with the bits of what it replaces; a link
// to a device or a FIFO, or a FIFO named directly, becomes a file with a new
// file's bits; a read-only file is refused and left; a file in a read-only
// folder is written in place; long and CJK names are written; no temporary
// file is left.
TEST (UserFileKinds, WritersWriteWithTheBitsTheyFoundOrRefuseByName)
{
    const auto savedUmask = ::umask (022);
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
            const auto mode = modeOf (holder);
            if (kind == Kind::readOnly)
            {
                EXPECT_TRUE (written.failed());
                if (writer.refusalSaysWhy)
                {
                    EXPECT_EQ (written.getErrorMessage(), placed.named.getFullPathName() + " is read-only; it was left unchanged.");
                }
                EXPECT_EQ (loadBytes (holder), old);
                EXPECT_EQ (mode, modeBefore);
            }
            else
            {
                EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
                EXPECT_TRUE (S_ISREG (mode));
                EXPECT_NE (loadBytes (holder), old);
                const auto expectedBits = kind == Kind::linkToNull || kind == Kind::fifo || kind == Kind::sparse4GB ? 0644u
                                          : kind == Kind::link || kind == Kind::chain                               ? linkedMode
                                                                                                                    : fileMode;
                EXPECT_EQ (mode & 07777, expectedBits);
                if (kind == Kind::link || kind == Kind::chain)
                {
                    EXPECT_TRUE (placed.named.isSymbolicLink());
                }
            }
            EXPECT_EQ (countTemporaries (root), temporariesBefore);
            unlock (root);
        }
    }
    ::umask (savedUmask);
}

namespace
{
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
} // namespace

// The browser lists what is an IR and passes by what is not or cannot be
// read without waiting; a read-only file is listed, it is only read. A
// left-over temporary has no row here: its name has no IR's ending, and the
// browser lists only names with one.
TEST (UserFileKinds, TheBrowserListsIRsAndPassesByTheRest)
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
TEST (UserFileKinds, TheMissingIRSearchFindsByNameAndEnds)
{
    for (const auto& [kind, what] : kinds)
    {
        SCOPED_TRACE (what);
        TestFolder folder;
        const auto root = folder.getFolder();
        const auto placed = placeCab (kind, root);
        const auto wanted = seenFile (kind, placed).getFileName();

        AppPreferences preferences;
        preferences.irSearchPaths = root.getFullPathName();
        juce::StringArray paths;
        paths.add ("/gone/" + wanted);
        while (paths.size() < IRSearchThread::numEntries)
            paths.add ({});
        IRSearchThread search (paths, preferences);
        search.startSearch();
        ASSERT_TRUE (search.waitForEnd (20000));
        const auto found = search.getPaths()[0];
        if (kind == Kind::leftOverTemporary)
        {
            EXPECT_EQ (found, "/gone/" + wanted);
        }
        else
        {
            EXPECT_TRUE (found.endsWith ("/" + wanted)) << found;
        }
        unlock (root);
    }
}

// A batch tool that rewrites its sources in place (copy file name) takes
// each kind under its own rule: it converts what it can read and write,
// ends at what it cannot read, names what it may not write and goes on, and
// never lists a temporary file.
TEST (UserFileKinds, ABatchToolTakesEachKindUnderItsRule)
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
