// A FIFO and a link to a device below a source folder.
#include "../OddSourceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace oddsources;

namespace
{
// Runs the worker, but fails rather than hangs when it is stuck on the odd file.
bool runBounded (BatchWorker& worker, const juce::File& odd)
{
    worker.startThread();
    if (worker.waitForThreadToExit (20000))
        return true;

    // A reader blocked on a FIFO sees its end once a writer has come and gone.
    worker.cancel();
    const int writer = ::open (odd.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close (writer);
    return false;
}
} // namespace

TEST (BatchOddSourceFiles, AFifoOrALinkToADeviceEndsTheRunUnderTheToolsRule)
{
    {
        SCOPED_TRACE ("FIFO");
        expectEachToolEndsItsRunAtTheOddFile ([] (const juce::File& file)
                                              { ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0); },
                                              runBounded);
    }
    SCOPED_TRACE ("link to /dev/zero");
    expectEachToolEndsItsRunAtTheOddFile ([] (const juce::File& file)
                                          { ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, false)); },
                                          runBounded);
}
