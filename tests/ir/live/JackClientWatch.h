#pragma once

#include <jack/jack.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

/** The registrations of a JACK server's clients, as a client of the test's
    sees them from its opening on (clients opened before it are not seen). */
class JackClientWatch
{
public:
    using Clock = std::chrono::steady_clock;

    /** Waits up to ten seconds for the server to take a client. */
    JackClientWatch();
    ~JackClientWatch();

    JackClientWatch (const JackClientWatch&) = delete;
    JackClientWatch& operator= (const JackClientWatch&) = delete;

    bool isWatching() const { return client != nullptr; }

    /** Waits until a client other than the server's own has registered both
        inputs and outputs: an audio device that is open. */
    bool waitForAudioDevice (Clock::time_point deadline) const;

    /** Waits until every client seen to come has gone again. */
    bool waitUntilAllGone (Clock::time_point deadline);

    struct Counts
    {
        int registered = 0;
        int mostAtOnce = 0;
        int present = 0;
    };

    Counts counts();

private:
    static void clientRegistered (const char* name, int isRegistration, void* watch);
    void count (bool isRegistration);
    bool hasPortsOfOthers (unsigned long direction) const;

    jack_client_t* client = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    Counts seen;
};
