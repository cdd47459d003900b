// The real program started beside a JACK server of the test's own (the dummy
// backend): a client of the test's watches every client the server takes
// while the program starts, runs with its audio device open and quits.

#include "bench/ProgramHome.h"
#include "bench/SpawnedProcess.h"
#include "tests/ir/live/JackDummyServer.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* observerName = "tavrin-test-observer";

/** The server's client registrations, as a client of the test's sees them. */
class ClientWatch
{
public:
    ClientWatch()
    {
        // The server takes clients a moment after it starts.
        for (const auto deadline = Clock::now() + 10s; client == nullptr && Clock::now() < deadline; std::this_thread::sleep_for (20ms))
            client = jack_client_open (observerName, JackNoStartServer, nullptr);
        if (client == nullptr)
            return;
        jack_set_client_registration_callback (client, &ClientWatch::clientRegistered, this);
        if (jack_activate (client) != 0)
        {
            jack_client_close (client);
            client = nullptr;
        }
    }

    ~ClientWatch()
    {
        if (client != nullptr)
            jack_client_close (client);
    }

    bool isWatching() const { return client != nullptr; }

    /** Waits until a client other than the server's own has registered both
        inputs and outputs: an audio device that is open. */
    bool waitForAudioDevice (Clock::time_point deadline) const
    {
        for (; Clock::now() < deadline; std::this_thread::sleep_for (20ms))
            if (hasPortsOfOthers (JackPortIsInput) && hasPortsOfOthers (JackPortIsOutput))
                return true;
        return false;
    }

    /** Waits until every client seen to come has gone again. */
    bool waitUntilAllGone (Clock::time_point deadline)
    {
        std::unique_lock lock (mutex);
        return changed.wait_until (lock, deadline, [this]
                                   { return present == 0; });
    }

    struct Counts
    {
        int registered = 0;
        int mostAtOnce = 0;
    };

    Counts counts()
    {
        const std::lock_guard lock (mutex);
        return { registered, mostAtOnce };
    }

private:
    static void clientRegistered (const char* name, int isRegistration, void* watch)
    {
        if (std::string (name) != observerName)
            static_cast<ClientWatch*> (watch)->count (isRegistration != 0);
    }

    void count (bool isRegistration)
    {
        {
            const std::lock_guard lock (mutex);
            present += isRegistration ? 1 : -1;
            registered += isRegistration ? 1 : 0;
            mostAtOnce = std::max (mostAtOnce, present);
        }
        changed.notify_all();
    }

    bool hasPortsOfOthers (unsigned long direction) const
    {
        const char** ports = jack_get_ports (client, nullptr, JACK_DEFAULT_AUDIO_TYPE, direction);
        bool found = false;
        for (auto** port = ports; port != nullptr && *port != nullptr; ++port)
            found = found || std::string (*port).rfind ("system:", 0) != 0;
        jack_free (ports);
        return found;
    }

    jack_client_t* client = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    int present = 0;
    int registered = 0;
    int mostAtOnce = 0;
};

/** One start of the program until its audio device is open, then its quit;
    the clients the server took meanwhile. */
ClientWatch::Counts startAndQuit (const ProgramHome& home)
{
    auto environment = home.variables();
    environment.push_back ("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    ClientWatch watch;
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
// settings name: each opens its device once. The device's client is the only
// one the program holds; the one other client, JACK's way of listing the
// server's ports, is gone before the device's comes.
TEST (ProgramWithJack, EachStartOpensOneClientForTheDeviceAndNeverHoldsTwo)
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
        EXPECT_EQ (counts.registered, 2);
        EXPECT_NE (home.settings().find (R"(name="AUDIO_DEVICE_TYPE" val="JACK")"), std::string::npos) << "the quit stores the device's type";
    }
}
