// The real program started beside a JACK server of the test's own (the dummy
// backend): a client of the test's watches every client the server takes
// while the program starts, runs with its audio device open and quits.

#include "bench/ProgramHome.h"
#include "bench/SpawnedProcess.h"
#include "tests/ir/live/JackClientWatch.h"
#include "tests/ir/live/JackDummyServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/** One start of the program until its audio device is open, then its quit;
    the clients the server took meanwhile. */
JackClientWatch::Counts startAndQuit (const ProgramHome& home)
{
    auto environment = home.variables();
    environment.push_back ("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    JackClientWatch watch;
    EXPECT_TRUE (watch.isWatching()) << "the test's JACK server takes no client";
    // The X libraries' process-lifetime caches are no leaks of the program's.
    SpawnedProcess program ({ TAVRIN_PROGRAM_PATH }, SpawnedProcess::environmentWith (environment));
    EXPECT_TRUE (watch.waitForAudioDevice (Clock::now() + 30s)) << "the program opened no audio device";
    program.interrupt();
    EXPECT_EQ (program.waitForExit (20s), 0);
    EXPECT_TRUE (watch.waitUntilAllGone (Clock::now() + 5s)) << "a client of the program stayed";
    return watch.counts();
}
} // namespace

// A first start opens the system's default device, a later one the device the
// settings name: each lists the server's ports and opens its device through
// one client, the only one the program ever opens.
TEST (ProgramWithJack, EachStartOpensOneClientOnly)
{
    if (! JackDummyServer::isInstalled())
        GTEST_SKIP() << "jackd is not installed (scripts/deps.sh installs it)";
    JackDummyServer server (48000, 1024);
    ASSERT_TRUE (server.started());
    ProgramHome home;

    for (const auto* start : { "first start, no settings", "start with the stored JACK device" })
    {
        SCOPED_TRACE (start);
        const auto counts = startAndQuit (home);
        EXPECT_EQ (counts.mostAtOnce, 1);
        EXPECT_EQ (counts.registered, 1);
        EXPECT_NE (home.settings().find (R"(name="AUDIO_DEVICE_TYPE" val="JACK")"), std::string::npos) << "the quit stores the device's type";
    }
}
