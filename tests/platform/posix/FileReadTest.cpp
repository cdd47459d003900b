#include "platform/FileRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

// A whole file comes back byte for byte up to the limit, whether it fits the
// first read or takes several, and a file past the limit comes back as nothing.
TEST (FileRead, ReadsWholeFilesUpToTheLimitAndRefusesLongerOnes)
{
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    constexpr size_t limit = 300000;

    const struct
    {
        size_t size;
        bool ok;
    } cases[] = { { 0, true }, { 1, true }, { 10904, true }, { 65536, true }, { 65537, true }, { 200001, true }, { limit, true }, { limit + 1, false }, { 5 * limit, false } };

    juce::Random random (3);
    for (const auto& c : cases)
    {
        juce::MemoryBlock content (c.size);
        random.fillBitsRandomly (content.getData(), content.getSize());
        const auto file = folder.getChildFile ("f" + juce::String ((juce::int64) c.size));
        ASSERT_TRUE (file.create());
        if (c.size > 0)
        {
            ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
        }

        juce::MemoryBlock read ("stale", 5);
        EXPECT_EQ (readRegularFile (file, limit, read), c.ok) << c.size;
        if (c.ok)
            EXPECT_TRUE (read == content) << c.size;
        else
            EXPECT_EQ (read.getSize(), 0u) << c.size;
    }

    juce::MemoryBlock read ("stale", 5);
    EXPECT_FALSE (readRegularFile (folder, limit, read)) << "a folder is no regular file";
    EXPECT_EQ (read.getSize(), 0u);
    EXPECT_FALSE (readRegularFile (folder.getChildFile ("missing"), limit, read));
    folder.deleteRecursively();
}

// A header read gives the first bytes of a longer file and the whole of a
// shorter one; a FIFO under an IR's name is refused at once instead of
// blocking the reader until something writes to it.
TEST (FileRead, ReadsTheStartOfRegularFilesOnly)
{
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());

    juce::MemoryBlock content (33460);
    juce::Random (5).fillBitsRandomly (content.getData(), content.getSize());
    const auto whole = folder.getChildFile ("whole.ir");
    ASSERT_TRUE (whole.replaceWithData (content.getData(), content.getSize()));
    const auto shortFile = folder.getChildFile ("short.ir");
    ASSERT_TRUE (shortFile.replaceWithData (content.getData(), 100));

    juce::MemoryBlock read;
    ASSERT_TRUE (readRegularFileStart (whole, 112, read));
    EXPECT_TRUE (read == juce::MemoryBlock (content.getData(), 112));
    ASSERT_TRUE (readRegularFileStart (shortFile, 112, read));
    EXPECT_TRUE (read == juce::MemoryBlock (content.getData(), 100));

    const auto fifo = folder.getChildFile ("f.ir");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    read = juce::MemoryBlock ("stale", 5);
    EXPECT_FALSE (readRegularFileStart (fifo, 112, read));
    EXPECT_EQ (read.getSize(), 0u);
    EXPECT_FALSE (readRegularFileStart (folder, 112, read));
    folder.deleteRecursively();
}

// A folder's entries come with the type of what their names lead to, links
// followed, and are read relative to the folder under the same rules as by
// path: a FIFO is never opened, the size cap holds, and a subfolder reached
// through a link is the same folder as by its own name.
TEST (FileRead, AFolderListsItsEntriesWithTheirTypesAndReadsThemByName)
{
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());
    const juce::MemoryBlock content ("IR bytes", 8);
    ASSERT_TRUE (folder.getChildFile ("plain.syx").replaceWithData (content.getData(), content.getSize()));
    // A name starting with "~" is no path of its own inside a folder.
    ASSERT_TRUE (juce::File (folder.getFullPathName() + "/~home.syx").replaceWithData (content.getData(), content.getSize()));
    ASSERT_EQ (::mkfifo (folder.getChildFile ("f.syx").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (folder.getChildFile ("plain.syx").createSymbolicLink (folder.getChildFile ("link.syx"), false));
    ASSERT_TRUE (folder.getChildFile ("sub").createSymbolicLink (folder.getChildFile ("linked"), false));
    ASSERT_TRUE (folder.getChildFile ("missing").createSymbolicLink (folder.getChildFile ("broken"), false));

    using Type = FolderReader::EntryType;
    const std::map<juce::String, Type> expected { { "sub", Type::folder }, { "plain.syx", Type::regularFile }, { "~home.syx", Type::regularFile }, { "f.syx", Type::other }, { "link.syx", Type::regularFile }, { "linked", Type::folder }, { "broken", Type::other } };

    FolderReader reader (folder);
    ASSERT_TRUE (reader.isOpen());
    std::map<juce::String, FolderReader::Entry> listed;
    for (FolderReader::Entry entry; reader.nextEntry (entry);)
        listed[entry.name] = entry;
    ASSERT_EQ (listed.size(), expected.size());

    for (const auto& [name, type] : expected)
    {
        const auto& entry = listed[name];
        EXPECT_EQ (entry.type, type) << name;
        EXPECT_EQ (reader.getFile (entry).getFullPathName(), folder.getFullPathName() + "/" + name);

        juce::MemoryBlock read ("stale", 5);
        EXPECT_EQ (reader.readRegularFile (entry, 100, read), type == Type::regularFile) << name;
        EXPECT_TRUE (read == (type == Type::regularFile ? content : juce::MemoryBlock())) << name;
    }

    juce::MemoryBlock read;
    EXPECT_FALSE (reader.readRegularFile (listed["plain.syx"], 7, read)) << "past the cap";
    ASSERT_TRUE (reader.readRegularFileStart (listed["plain.syx"], 2, read));
    EXPECT_TRUE (read == juce::MemoryBlock ("IR", 2));

    const FolderReader sub (reader, listed["sub"]), linked (reader, listed["linked"]), notAFolder (reader, listed["plain.syx"]);
    EXPECT_TRUE (sub.isOpen() && linked.isOpen());
    EXPECT_EQ (sub.getIdentity(), linked.getIdentity());
    EXPECT_NE (sub.getIdentity(), reader.getIdentity());
    EXPECT_FALSE (notAFolder.isOpen());
    EXPECT_FALSE (FolderReader (folder.getChildFile ("missing")).isOpen());
    folder.deleteRecursively();
}
