#include "ir/core/FileData.h"
#include "FileSizeLimit.h"
#include "SmallDisk.h"
#include "TestFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace
{
juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// Sets the process's umask while alive.
struct ScopedUmask
{
    explicit ScopedUmask (mode_t mask) : saved (::umask (mask)) {}
    ~ScopedUmask() { ::umask (saved); }
    mode_t saved;
};
} // namespace

// Whether the target is new or replaced, the writer leaves either the whole
// new content or what was there before, and no temporary sibling.
TEST (ReplaceFileContents, LeavesTheWholeNewFileOrWhatWasThere)
{
    struct Case
    {
        const char* what;
        bool existing;
        std::optional<rlim_t> sizeLimit;
        bool written;
    };
    const Case cases[] = {
        { "a new file", false, std::nullopt, true },
        { "a replaced file", true, std::nullopt, true },
        { "a new file cut short", false, 1024, false },
        { "a replacement cut short", true, 1024, false },
    };

    const auto content = patterned (64 * 1024, 1);
    const auto old = patterned (300, 2);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder temp;
        const auto target = temp.file ("out.syx");
        if (c.existing)
        {
            ASSERT_TRUE (target.replaceWithData (old.getData(), old.getSize()));
        }

        juce::Result result = juce::Result::ok();
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace (*c.sizeLimit);
            result = replaceFileContents (target, content.getData(), content.getSize());
        }

        EXPECT_EQ (result.wasOk(), c.written) << result.getErrorMessage();
        if (c.written)
            EXPECT_EQ (load (target), content);
        else if (c.existing)
            EXPECT_EQ (load (target), old);
        else
            EXPECT_FALSE (target.exists());
        EXPECT_EQ (temp.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), c.written || c.existing ? 1 : 0);
    }
}

namespace
{
namespace fs = std::filesystem;

// Every entry below root as it stands: a link by where it points, a file by
// its content and permission bits, a folder by its name.
std::map<std::string, std::string> snapshot (const juce::File& root)
{
    std::map<std::string, std::string> entries;
    const fs::path base (root.getFullPathName().toStdString());
    for (const auto& entry : fs::recursive_directory_iterator (base))
    {
        const auto name = entry.path().lexically_relative (base).string();
        const auto status = entry.symlink_status();
        if (fs::is_symlink (status))
            entries[name] = "link to " + fs::read_symlink (entry.path()).string();
        else if (fs::is_directory (status))
            entries[name] = "folder";
        else if (fs::is_fifo (status))
            entries[name] = "fifo";
        else
            entries[name] = load (juce::File (entry.path().string())).toBase64Encoding().toStdString()
                            + " mode " + std::to_string ((unsigned) status.permissions());
    }
    return entries;
}

void link (const juce::File& root, const char* name, const char* destination)
{
    fs::create_symlink (destination, (root.getFullPathName() + "/" + name).toStdString());
}

void file (const juce::File& root, const char* name, const juce::MemoryBlock& content, fs::perms mode)
{
    const auto f = root.getChildFile (name);
    f.getParentDirectory().createDirectory();
    ASSERT_TRUE (f.replaceWithData (content.getData(), content.getSize()));
    fs::permissions (f.getFullPathName().toStdString(), mode);
}
} // namespace

// A write to a link replaces the file the link finally names and leaves every
// link as it was; the file replaced keeps its permission bits. A link that
// names a device or a FIFO is itself replaced by a file with a new file's
// bits, never the device's read-and-write-for-all, and so is a FIFO named
// directly. A link that cannot lead to a file fails and changes nothing.
TEST (ReplaceFileContents, WritesThroughLinksAndKeepsPermissions)
{
    using P = fs::perms;
    const auto old = patterned (300, 2);
    const auto owner = P::owner_read | P::owner_write;
    const ScopedUmask usual (022);
    const auto newFile = owner | P::group_read | P::others_read;

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        const char* written;
        const char* replaced; // nullptr when the write must fail
        P mode; // the written file's bits afterwards
    };
    const Case cases[] = {
        { "a private file", [&] (const juce::File& r)
          { file (r, "set.cls", old, owner); },
          "set.cls",
          "set.cls",
          owner },
        { "a favourite linked into the library", [&] (const juce::File& r)
          { file (r, "lib/cab.syx", old, owner | P::group_read);
            r.getChildFile ("fav").createDirectory();
            link (r, "fav/cab.syx", "../lib/cab.syx"); },
          "fav/cab.syx",
          "lib/cab.syx",
          owner | P::group_read },
        { "a chain of links, absolute then relative", [&] (const juce::File& r)
          { file (r, "lib/cab.syx", old, owner);
            link (r, "second", "lib/cab.syx");
            link (r, "first", r.getChildFile ("second").getFullPathName().toRawUTF8()); },
          "first",
          "lib/cab.syx",
          owner },
        { "a relative link inside a linked folder", [&] (const juce::File& r)
          { file (r, "real/lib/cab.syx", old, owner);
            r.getChildFile ("real/favs").createDirectory();
            link (r, "real/favs/cab.syx", "../lib/cab.syx");
            link (r, "favs", "real/favs"); },
          "favs/cab.syx",
          "real/lib/cab.syx",
          owner },
        { "a dangling link into an existing folder", [&] (const juce::File& r)
          { r.getChildFile ("lib").createDirectory();
            link (r, "new.syx", "lib/new.syx"); },
          "new.syx",
          "lib/new.syx",
          newFile },
        { "a dangling link into a missing folder", [&] (const juce::File& r)
          { link (r, "new.syx", "gone/new.syx"); },
          "new.syx",
          nullptr,
          P::none },
        { "a loop of links", [&] (const juce::File& r)
          { link (r, "a", "b");
            link (r, "b", "a"); },
          "a",
          nullptr,
          P::none },
        { "a link to a FIFO: the link is replaced, the FIFO stays", [&] (const juce::File& r)
          { ASSERT_EQ (::mkfifo (r.getChildFile ("pipe").getFullPathName().toRawUTF8(), 0600), 0);
            link (r, "to-pipe", "pipe"); },
          "to-pipe",
          "to-pipe",
          newFile },
        { "a FIFO open to all named directly: a file with a new file's bits takes its place", [&] (const juce::File& r)
          { const auto pipe = r.getChildFile ("pipe").getFullPathName();
            ASSERT_EQ (::mkfifo (pipe.toRawUTF8(), 0600), 0);
            fs::permissions (pipe.toStdString(), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec); },
          "pipe",
          "pipe",
          newFile },
        { "a link to /dev/null that switched a file off", [&] (const juce::File& r)
          { link (r, "off.settings", "/dev/null"); },
          "off.settings",
          "off.settings",
          newFile },
        { "a chain ending on /dev/zero", [&] (const juce::File& r)
          { link (r, "zero", "/dev/zero");
            link (r, "to-zero", "zero"); },
          "to-zero",
          "to-zero",
          newFile },
        { "a link to a folder", [&] (const juce::File& r)
          { r.getChildFile ("lib").createDirectory();
            link (r, "to-lib", "lib"); },
          "to-lib",
          nullptr,
          P::none },
    };

    const auto content = patterned (5000, 1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder temp;
        const auto root = temp.getFolder();
        c.make (root);
        auto expected = snapshot (root);

        const auto result = replaceFileContents (root.getChildFile (c.written), content.getData(), content.getSize());

        EXPECT_EQ (result.wasOk(), c.replaced != nullptr) << result.getErrorMessage();
        if (c.replaced != nullptr)
        {
            const auto replaced = root.getChildFile (c.replaced);
            EXPECT_EQ (load (replaced), content);
            expected[c.replaced] = load (replaced).toBase64Encoding().toStdString() + " mode " + std::to_string ((unsigned) c.mode);
        }
        EXPECT_EQ (snapshot (root), expected);
    }
}

// A write cut short through a link leaves the linked file whole and the link a link.
TEST (ReplaceFileContents, ShortWriteThroughALinkLosesNothing)
{
    TestFolder temp;
    const auto root = temp.getFolder();
    const auto old = patterned (300, 2);
    file (root, "lib/cab.syx", old, fs::perms::owner_read | fs::perms::owner_write);
    link (root, "cab.syx", "lib/cab.syx");
    const auto before = snapshot (root);

    const auto content = patterned (64 * 1024, 1);
    juce::Result result = juce::Result::ok();
    {
        FileSizeLimit limit (1024);
        result = replaceFileContents (root.getChildFile ("cab.syx"), content.getData(), content.getSize());
    }

    EXPECT_TRUE (result.failed());
    EXPECT_EQ (snapshot (root), before);
}

// Any name the system allows can be written, new or replaced: the temporary
// file beside it has a short name of its own, not the target's with more added.
TEST (ReplaceFileContents, WritesNamesAsLongAsTheSystemAllows)
{
    const auto content = patterned (5000, 1);
    const auto old = patterned (300, 2);
    const juce::String longest = juce::String::repeatedString ("a", 251) + ".syx";
    const juce::String cjk = juce::String::repeatedString (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 81) + ".syx";
    ASSERT_EQ (longest.getNumBytesAsUTF8(), 255u);
    ASSERT_EQ (cjk.getNumBytesAsUTF8(), 247u);

    for (const auto& name : { longest, cjk })
    {
        for (const bool existing : { false, true })
        {
            SCOPED_TRACE (name + (existing ? " replaced" : " new"));
            TestFolder temp;
            const auto target = temp.file (name);
            if (existing)
            {
                // Straight into the file: the framework's own writer cannot
                // replace a name this long.
                juce::FileOutputStream out (target);
                ASSERT_TRUE (out.openedOk() && out.write (old.getData(), old.getSize()));
            }

            const auto result = replaceFileContents (target, content.getData(), content.getSize());

            EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
            EXPECT_EQ (load (target), content);
            EXPECT_EQ (temp.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        }
    }
}

// A file nobody may write is left as it is and named as read-only, through a
// link too; a file the user may write in a folder they may not is saved in
// place with its bits, and a failure there says what became of the file. The
// permission bits decide, so these hold when the tests run as root.
TEST (ReplaceFileContents, RefusesReadOnlyFilesAndSavesInReadOnlyFolders)
{
    using P = fs::perms;
    const auto old = patterned (300, 2);
    // Longer than the new content, so no space needs claiming and the write
    // itself is what fails.
    const auto longOld = patterned (96 * 1024, 3);
    const auto readOnly = P::owner_read | P::group_read | P::others_read;
    const auto writable = P::owner_read | P::owner_write | P::group_read;
    const auto lockedFolder = P::owner_read | P::owner_exec | P::group_read | P::group_exec | P::others_read | P::others_exec;

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        const char* written;
        const char* named; // the file the message names
        std::optional<rlim_t> sizeLimit;
        bool ok;
        const char* message; // part of the failure's text
    };
    const Case cases[] = {
        { "a read-only file", [&] (const juce::File& r)
          { file (r, "cab.ir", old, readOnly); },
          "cab.ir",
          "cab.ir",
          std::nullopt,
          false,
          "is read-only" },
        { "a link to a read-only file", [&] (const juce::File& r)
          { file (r, "lib/cab.ir", old, readOnly);
            link (r, "cab.ir", "lib/cab.ir"); },
          "cab.ir",
          "lib/cab.ir",
          std::nullopt,
          false,
          "is read-only" },
        { "a writable file in a read-only folder", [&] (const juce::File& r)
          { file (r, "locked/cab.ir", old, writable); },
          "locked/cab.ir",
          "locked/cab.ir",
          std::nullopt,
          true,
          "" },
        { "a new file in a read-only folder", [&] (const juce::File& r)
          { r.getChildFile ("locked").createDirectory(); },
          "locked/cab.ir",
          "locked/cab.ir",
          std::nullopt,
          false,
          "its folder is read-only" },
        { "a write in place cut short", [&] (const juce::File& r)
          { file (r, "locked/cab.ir", old, writable); },
          "locked/cab.ir",
          "locked/cab.ir",
          1024,
          false,
          "The file is unchanged." },
        { "a write in place over a longer file cut short", [&] (const juce::File& r)
          { file (r, "locked/cab.ir", longOld, writable); },
          "locked/cab.ir",
          "locked/cab.ir",
          1024,
          false,
          "The file is unchanged." },
    };

    const auto content = patterned (64 * 1024, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder temp;
        const auto root = temp.getFolder();
        c.make (root);
        const auto locked = root.getChildFile ("locked");
        if (locked.isDirectory())
            fs::permissions (locked.getFullPathName().toStdString(), lockedFolder);
        auto expected = snapshot (root);

        juce::Result result = juce::Result::ok();
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace (*c.sizeLimit);
            result = replaceFileContents (root.getChildFile (c.written), content.getData(), content.getSize());
        }

        EXPECT_EQ (result.wasOk(), c.ok) << result.getErrorMessage();
        if (c.ok)
            expected[c.written] = content.toBase64Encoding().toStdString() + " mode " + std::to_string ((unsigned) writable);
        else
        {
            EXPECT_TRUE (result.getErrorMessage().contains (root.getChildFile (c.named).getFullPathName())) << result.getErrorMessage();
            EXPECT_TRUE (result.getErrorMessage().contains (c.message)) << result.getErrorMessage();
        }
        EXPECT_EQ (snapshot (root), expected);
        if (locked.isDirectory())
            fs::permissions (locked.getFullPathName().toStdString(), P::owner_all);
    }
}

// A file system that keeps no modes (FAT, exFAT) refuses to give a file any
// but the one it gives every file: a new file, and one replaced, take that one
// and are written whole.
TEST (ReplaceFileContents, WritesOnADiskThatKeepsNoModes)
{
    TestFolder temp;
    FatDisk disk (temp.file ("stick"));
    if (! disk.isMounted())
        GTEST_SKIP() << "a FAT disk needs fusefat and root: " << disk.getWhyNot();
    const auto content = patterned (33460, 1);
    const auto target = temp.file ("stick/cab.ir");
    for (const auto* what : { "a new file", "a replaced file" })
    {
        SCOPED_TRACE (what);
        const auto result = replaceFileContents (target, content.getData(), content.getSize());
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (load (target), content);
        EXPECT_EQ (temp.file ("stick").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}

// A new file never takes the place of one that got its name first, even an
// instant before it is put there: that file stays, and the writer says the
// name was taken.
TEST (WriteNewFile, NeverTakesTheNameOfAFileThatIsThere)
{
    TestFolder temp;
    const auto content = patterned (3000, 1), theirs = patterned (100, 2);
    const auto target = temp.file ("sub/cab.ir");

    bool taken = true;
    const auto made = writeNewFile (target, content.getData(), content.getSize(), taken);
    EXPECT_TRUE (made.wasOk()) << made.getErrorMessage();
    EXPECT_FALSE (taken);
    EXPECT_EQ (load (target), content);

    ASSERT_TRUE (target.replaceWithData (theirs.getData(), theirs.getSize()));
    const auto refused = writeNewFile (target, content.getData(), content.getSize(), taken);
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (taken);
    EXPECT_EQ (load (target), theirs);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary is left";
}

// A save in place writes only when the disk has room for the new bytes and
// for the old ones put back: a copy-on-write disk takes new blocks for both
// and reserves none ahead, so a write that stops part-way could not be
// undone. Short of room, the file keeps every byte and the reason is the
// system's, not its folder's.
TEST (ReplaceFileContents, ASaveInPlaceChecksTheRoomForItsBytesAndTheOldOnesFirst)
{
    using P = fs::perms;
    static constexpr juce::uint64 kib = 1024;
    struct Case
    {
        const char* what;
        juce::uint64 free;
        bool ok;
        const char* message;
    };
    // The IR takes 9 blocks of 4 KiB: 18 to write it and to put it back.
    const Case cases[] = {
        { "room for both", 80 * kib, true, "" },
        { "room for the new bytes alone", 40 * kib, false, "No space left on device. The file is unchanged." },
        { "a full disk", 0, false, "No space left on device. The file is unchanged." },
    };

    const auto old = patterned (33460, 2);
    const auto content = patterned (33460, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder temp;
        SmallDisk disk (temp.file ("disk"), 256);
        if (! disk.isMounted())
            GTEST_SKIP() << "a small disk needs a tmpfs mount, which needs root: " << disk.getWhyNot();
        const auto locked = temp.file ("disk/locked");
        file (temp.file ("disk"), "locked/cab.ir", old, P::owner_read | P::owner_write);
        fs::permissions (locked.getFullPathName().toStdString(), P::owner_read | P::owner_exec);
        ASSERT_TRUE (disk.fillLeaving (c.free));

        const auto target = locked.getChildFile ("cab.ir");
        const auto result = replaceFileContents (target, content.getData(), content.getSize());

        EXPECT_EQ (result.wasOk(), c.ok) << result.getErrorMessage();
        EXPECT_EQ (load (target), c.ok ? content : old);
        if (! c.ok)
            EXPECT_EQ (result.getErrorMessage(), "Could not save " + target.getFullPathName() + " in place: " + c.message);
        fs::permissions (locked.getFullPathName().toStdString(), P::owner_all);
    }
}

namespace
{
struct Ownership
{
    unsigned user = 0;
    unsigned group = 0;
    unsigned mode = 0;
    bool operator== (const Ownership& o) const { return user == o.user && group == o.group && mode == o.mode; }
};

std::ostream& operator<< (std::ostream& out, const Ownership& o)
{
    return out << o.user << ":" << o.group << " mode " << std::oct << o.mode << std::dec;
}

Ownership ownershipOf (const juce::File& file)
{
    struct stat info
    {
    };
    EXPECT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &info), 0);
    return { (unsigned) info.st_uid, (unsigned) info.st_gid, (unsigned) info.st_mode & 07777 };
}

void setOwnership (const juce::File& file, const Ownership& o)
{
    ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), o.user, o.group), 0);
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), o.mode), 0);
}

// The path of cab.ir in a new folder of its own in temp.
juce::File cabInSharedFolder (const TestFolder& temp)
{
    const auto folder = temp.file ("shared");
    EXPECT_TRUE (folder.createDirectory());
    return folder.getChildFile ("cab.ir");
}

// Saves content to target from a child process that runs as user, with
// groups (the first its own); as the test itself (root) without a user.
// True when the save said it succeeded.
bool saveAs (std::optional<uid_t> user, const std::vector<gid_t>& groups, const juce::File& target, const juce::MemoryBlock& content)
{
    const auto child = ::fork();
    if (child == 0)
    {
        if (user && (::setgroups (groups.size(), groups.data()) != 0 || ::setresgid (groups[0], groups[0], groups[0]) != 0 || ::setresuid (*user, *user, *user) != 0))
            ::_exit (2);
        const auto result = replaceFileContents (target, content.getData(), content.getSize());
        std::fprintf (stderr, "%s\n", result.getErrorMessage().toRawUTF8());
        ::_exit (result.wasOk() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
} // namespace

// A file saved by another user than its owner stays its owner's, in its
// group, with its bits: a member of the group who saves a shared file does not
// lock its owner out, and a writable file in a sticky folder is saved too.
TEST (ReplaceFileContents, KeepsTheOwnerAndGroupOfAFileSavedByAnother)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the files to other users (chown) and saving as them (setresuid) needs root";
    constexpr unsigned alice = 4343, bob = 65534, bobsGroup = 65534, studio = 4242;
    struct Case
    {
        const char* what;
        std::optional<uid_t> saver; // root without one
        Ownership folder;
        Ownership file;
    };
    const Case cases[] = {
        { "a member of the group saves the owner's file in the group's folder", bob, { alice, studio, 02770 }, { alice, studio, 0660 } },
        { "a user saves their own file that the group reads", bob, { alice, studio, 0770 }, { bob, studio, 0640 } },
        { "a user saves another's writable file in a sticky folder", bob, { 0, 0, 01777 }, { alice, alice, 0666 } },
        { "root saves a user's file", std::nullopt, { 0, 0, 0755 }, { alice, studio, 0640 } },
    };

    const auto old = patterned (300, 2);
    const auto content = patterned (5000, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder temp;
        const auto target = cabInSharedFolder (temp);
        const auto folder = target.getParentDirectory();
        ASSERT_TRUE (target.replaceWithData (old.getData(), old.getSize()));
        setOwnership (folder, c.folder);
        setOwnership (target, c.file);

        EXPECT_TRUE (saveAs (c.saver, { bobsGroup, studio }, target, content));

        EXPECT_EQ (load (target), content);
        EXPECT_EQ (ownershipOf (target), c.file);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}

namespace
{
// What decides who may use a file: its bits and its access ACL as stored.
std::string accessOf (const juce::File& file)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    std::string acl (::getxattr (path, "system.posix_acl_access", nullptr, 0) > 0 ? (size_t)::getxattr (path, "system.posix_acl_access", nullptr, 0) : 0, '\0');
    if (! acl.empty())
        acl.resize ((size_t) std::max<ssize_t> (0, ::getxattr (path, "system.posix_acl_access", acl.data(), acl.size())));
    return "mode " + juce::String::formatted ("%o", ownershipOf (file).mode).toStdString() + " acl " + juce::String::toHexString (acl.data(), (int) acl.size()).toStdString();
}

// Runs setfacl on file; false when the file system keeps no ACLs.
bool setfacl (const juce::StringArray& arguments, const juce::File& file)
{
    juce::StringArray command { "setfacl" };
    command.addArray (arguments);
    command.add (file.getFullPathName());
    juce::ChildProcess process;
    EXPECT_TRUE (process.start (command)) << "setfacl is installed by scripts/deps.sh";
    const auto messages = process.readAllProcessOutput();
    if (messages.contains ("Operation not supported"))
        return false;
    EXPECT_EQ (process.getExitCode(), 0u) << messages;
    return true;
}
} // namespace

// A new file takes what the system gives a file made in its folder, a
// default ACL's group write too; a file replaced keeps its bits and its ACL,
// and gains none from its folder's default.
TEST (ReplaceFileContents, NewFilesFollowTheFoldersDefaultAclAndReplacedFilesKeepTheirs)
{
    const ScopedUmask usual (022);
    struct Case
    {
        const char* what;
        juce::StringArray folderAcl; // setfacl's arguments for the folder
        juce::StringArray fileAcl; // for the file before it is saved, or empty for a new file
    };
    const Case cases[] = {
        { "a new file where the folder's default lets the group write", { "-d", "-m", "u::rw,g::rw,o::r" }, {} },
        { "a new file where the folder's default names a group", { "-d", "-m", "u::rw,g::r,g:4242:rw,m::rw,o::r" }, {} },
        { "a file that names a group", {}, { "-m", "g:4242:rw" } },
        { "a file with bits alone in a folder whose default names a group", { "-d", "-m", "u::rw,g::r,g:4242:rw,m::rw,o::r" }, { "-b" } },
    };

    const auto old = patterned (300, 2);
    const auto content = patterned (5000, 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder temp;
        const auto target = cabInSharedFolder (temp);
        const auto folder = target.getParentDirectory();
        if (! c.fileAcl.isEmpty())
        {
            ASSERT_TRUE (target.replaceWithData (old.getData(), old.getSize()));
            ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
            if (! setfacl (c.fileAcl, target))
                GTEST_SKIP() << "the temporary folder's file system keeps no ACLs";
        }
        if (! c.folderAcl.isEmpty() && ! setfacl (c.folderAcl, folder))
            GTEST_SKIP() << "the temporary folder's file system keeps no ACLs";
        const auto before = c.fileAcl.isEmpty() ? std::string() : accessOf (target);

        const auto result = replaceFileContents (target, content.getData(), content.getSize());

        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (load (target), content);
        if (c.fileAcl.isEmpty())
        {
            // What the system gives a file made there, as any program makes one.
            const auto reference = folder.getChildFile ("reference");
            const auto descriptor = ::open (reference.getFullPathName().toRawUTF8(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            ASSERT_GE (descriptor, 0);
            ::close (descriptor);
            EXPECT_EQ (accessOf (target), accessOf (reference));
        }
        else
            EXPECT_EQ (accessOf (target), before);
    }
}
