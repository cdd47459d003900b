// A FIFO under a skin's layout or archive name: a reader that opened it would
// wait for a writer for ever.
#include "platform/FileRead.h"
#include "tests/widgets/SkinArchiveFixture.h"
#include "tests/widgets/TemporaryFolder.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
// Counts the opens of a FIFO for reading while it lives. A writer's open that
// does not block succeeds only while a reader holds the FIFO open; the watch
// lets go at once, so such a reader sees the FIFO's end and the test fails
// rather than waits.
class FifoWatch
{
public:
    explicit FifoWatch (const juce::File& fifo) : path (fifo.getFullPathName()) {}

    ~FifoWatch()
    {
        stopped = true;
        watcher.join();
    }

    int readerOpens() const { return opens; }

private:
    void watch()
    {
        while (! stopped)
        {
            const auto writer = ::open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
            {
                ++opens;
                ::close (writer);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    const juce::String path;
    std::atomic<bool> stopped { false };
    std::atomic<int> opens { 0 };
    std::thread watcher { [this]
                          { watch(); } };
};
} // namespace

TEST (SkinManager, AFifoAsLayoutOrArchiveIsNeverOpened)
{
    const TemporaryFolder disk;
    const auto& folder = disk.folder;
    const auto layoutFile = folder.getChildFile ("night.xml");
    ASSERT_TRUE (layoutFile.replaceWithText (SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin="pipe.zip")")));
    const auto pipeLayout = folder.getChildFile ("pipe.xml");
    const auto pipeArchive = folder.getChildFile ("pipe.zip");
    for (const auto& pipe : { pipeLayout, pipeArchive })
        ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    const struct
    {
        juce::File layout, fifo;
    } cases[] = { { pipeLayout, pipeLayout }, { layoutFile, pipeArchive } };

    for (const auto& c : cases)
    {
        SkinManager skin;
        auto result = juce::Result::ok();
        skin.loadFromMemory (result, "", 3.0); // stores the expected version

        const FifoWatch watch (c.fifo);
        EXPECT_EQ (skin.loadLayoutFile (c.layout, readRegularFile).getErrorMessage(), "Not a valid Skin file") << c.fifo.getFileName();
        EXPECT_FALSE (skin.isLoaded()) << c.fifo.getFileName();
        EXPECT_EQ (watch.readerOpens(), 0) << c.fifo.getFileName();
    }
}
