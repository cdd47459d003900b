#include "ir/core/FileData.h"
#include "FileSizeLimit.h"
#include "TestFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace
{
juce::MemoryBlock patterned (size_t size, int seed)
{
    juce::MemoryBlock bytes (size);
    juce::Random random (seed);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char) random.nextInt (256);
    return bytes;
}

juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}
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
// cannot lead to a file fails and changes nothing.
TEST (ReplaceFileContents, WritesThroughLinksAndKeepsPermissions)
{
    using P = fs::perms;
    const auto old = patterned (300, 2);
    const auto owner = P::owner_read | P::owner_write;

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        const char* written;
        const char* replaced; // nullptr when the write must fail
        P mode; // the replaced file's bits afterwards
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
          P::none },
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
          P::none },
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
            if (c.mode != P::none)
                expected[c.replaced] = load (replaced).toBase64Encoding().toStdString() + " mode " + std::to_string ((unsigned) c.mode);
            else
                expected[c.replaced] = snapshot (root)[c.replaced]; // a new file takes the default mode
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
