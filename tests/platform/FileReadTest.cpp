#include "platform/FileRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
