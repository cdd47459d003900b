#include "platform/ReplacementFile.h"
#include "platform/ReplacedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

namespace
{
unsigned modeOf (const juce::File& file)
{
    struct stat info
    {
    };
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (unsigned) info.st_mode & 07777 : 0;
}

// Sets the process's umask while alive.
struct ScopedUmask
{
    explicit ScopedUmask (mode_t mask) : saved (::umask (mask)) {}
    ~ScopedUmask() { ::umask (saved); }
    mode_t saved;
};
} // namespace

// The file being written is its owner's alone from the moment it exists,
// whatever the umask lets new files be; only finish gives it its final bits.
// It has a short hidden name that walks over IR folders pass by, and one not
// moved into place is gone with its object.
TEST (ReplacementFile, IsPrivateUntilFinishedAndLeavesNothingBehind)
{
    juce::TemporaryFile holder;
    const auto folder = holder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const ScopedUmask openUmask (0);

    juce::File made;
    {
        ReplacementFile replacement (folder);
        ASSERT_TRUE (replacement.getStatus().wasOk()) << replacement.getStatus().getErrorMessage();
        made = replacement.getFile();
        EXPECT_EQ (made.getParentDirectory(), folder);
        EXPECT_TRUE (isReplacementFileName (made.getFileName())) << made.getFileName();
        EXPECT_LT (made.getFileName().getNumBytesAsUTF8(), 32u);

        EXPECT_EQ (modeOf (made), 0600u);
        ASSERT_TRUE (replacement.write ("abc", 3).wasOk());
        EXPECT_EQ (modeOf (made), 0600u);
        ASSERT_TRUE (replacement.finish ({ 0640, {} }, false).wasOk());
        EXPECT_EQ (modeOf (made), 0640u);
    }
    EXPECT_FALSE (made.exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    {
        ReplacementFile replacement (folder);
        ASSERT_TRUE (replacement.write ("abc", 3).wasOk());
        ASSERT_TRUE (replacement.finish ({ 0644, {} }, true).wasOk());
        ASSERT_TRUE (replacement.moveOver (folder.getChildFile ("cab.syx")).wasOk());
    }
    EXPECT_EQ (folder.getChildFile ("cab.syx").loadFileAsString(), "abc");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    folder.deleteRecursively();
}

// A new file given a name only while nobody has it: a file that took the
// name first, an instant before, stays as it is, and the new one goes.
TEST (ReplacementFile, MovedToANewNameNeverTakesTheNameOfAnother)
{
    juce::TemporaryFile holder;
    const auto folder = holder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("cab.syx");
    {
        ReplacementFile replacement (folder);
        ASSERT_TRUE (replacement.write ("abc", 3).wasOk());
        ASSERT_TRUE (replacement.finish ({ 0644, {} }, false).wasOk());
        ASSERT_TRUE (target.replaceWithText ("theirs"));
        bool taken = false;
        EXPECT_TRUE (replacement.moveToNewName (target, taken).failed());
        EXPECT_TRUE (taken);
    }
    EXPECT_EQ (target.loadFileAsString(), "theirs");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    ASSERT_TRUE (target.deleteFile());
    {
        ReplacementFile replacement (folder);
        ASSERT_TRUE (replacement.write ("abc", 3).wasOk());
        ASSERT_TRUE (replacement.finish ({ 0644, {} }, false).wasOk());
        bool taken = true;
        EXPECT_TRUE (replacement.moveToNewName (target, taken).wasOk());
        EXPECT_FALSE (taken);
    }
    EXPECT_EQ (target.loadFileAsString(), "abc");
    folder.deleteRecursively();
}

// Only names shaped like the writer's own count as its temporaries: an IR
// whose name merely looks similar is never passed by.
TEST (ReplacementFile, RecognisesOnlyItsOwnNames)
{
    const struct
    {
        const char* name;
        bool temporary;
    } cases[] = {
        { ".aB3xY9.tavrin-temp", true },
        { "aB3xY9.tavrin-temp", false },
        { ".aB3xY9.tavrin-temp.syx", false },
        { ".cab.tavrin-temp", false },
        { "cab_temp1a2b3c4d.syx", false },
        { ".hidden.syx", false },
        { "cab.syx", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isReplacementFileName (c.name), c.temporary) << c.name;
}

// A run of writes reads the umask once: while a snapshot lives, new files
// made on its thread take the umask it took, nested snapshots their own, and
// other threads and the files made after it go take the umask as it is.
TEST (ReplacementFile, NewFilesOnASnapshotsThreadTakeTheUmaskItTook)
{
    juce::TemporaryFile holder;
    const auto folder = holder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const ScopedUmask usual (022);
    const auto newBits = [&folder]
    { return getNewFileMode (folder).permissionBits; };

    {
        const UmaskSnapshot snapshot;
        ::umask (077);
        EXPECT_EQ (newBits(), 0644u);
        unsigned otherThreadBits = 0;
        std::thread ([&]
                     { otherThreadBits = newBits(); })
            .join();
        EXPECT_EQ (otherThreadBits, 0600u);
        {
            const UmaskSnapshot inner;
            ::umask (027);
            EXPECT_EQ (newBits(), 0600u);
        }
        EXPECT_EQ (newBits(), 0644u);
    }
    EXPECT_EQ (newBits(), 0640u);
    folder.deleteRecursively();
}
