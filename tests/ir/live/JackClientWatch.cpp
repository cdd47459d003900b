/*
 * Keeps count of the clients that join and leave a JACK server, from notices that arrive by
 * callback. The constructor joins the server and installs the callback; clientRegistered passes
 * other clients' notices to count, which updates the shared counts under the mutex and wakes
 * waitUntilAllGone. waitForAudioDevice polls the server's port list instead and does not use the
 * counts.
 */
#include "JackClientWatch.h"

#include <algorithm>
#include <string>
#include <thread>

namespace
{
using namespace std::chrono_literals;

constexpr const char* watchName = "tavrin-test-watch";
} // namespace

JackClientWatch::JackClientWatch()
{
    // The server takes clients a moment after it starts.
    for (const auto deadline = Clock::now() + 10s; client == nullptr && Clock::now() < deadline; std::this_thread::sleep_for (20ms))
        client = jack_client_open (watchName, JackNoStartServer, nullptr);
    if (client == nullptr)
        return;
    // JACK accepts callbacks only while a client is inactive, so this has to come before
    // jack_activate.
    jack_set_client_registration_callback (client, &JackClientWatch::clientRegistered, this);
    if (jack_activate (client) != 0)
    {
        jack_client_close (client);
        client = nullptr;
    }
}

JackClientWatch::~JackClientWatch()
{
    if (client != nullptr)
        jack_client_close (client);
}

bool JackClientWatch::waitForAudioDevice (Clock::time_point deadline) const
{
    for (; Clock::now() < deadline; std::this_thread::sleep_for (20ms))
        if (hasPortsOfOthers (JackPortIsInput) && hasPortsOfOthers (JackPortIsOutput))
            return true;
    return false;
}

bool JackClientWatch::waitUntilAllGone (Clock::time_point deadline)
{
    std::unique_lock lock (mutex);
    // The condition is tested before the first wait, so this returns true at once when no client
    // has come yet; at the deadline it returns whatever the condition then gives.
    return changed.wait_until (lock, deadline, [this]
                               { return seen.present == 0; });
}

JackClientWatch::Counts JackClientWatch::counts()
{
    const std::lock_guard lock (mutex);
    return seen;
}

void JackClientWatch::clientRegistered (const char* name, int isRegistration, void* watch)
{
    if (std::string (name) != watchName)
        static_cast<JackClientWatch*> (watch)->count (isRegistration != 0);
}

void JackClientWatch::count (bool isRegistration)
{
    {
        const std::lock_guard lock (mutex);
        seen.present += isRegistration ? 1 : -1;
        seen.registered += isRegistration ? 1 : 0;
        seen.mostAtOnce = std::max (seen.mostAtOnce, seen.present);
    }
    changed.notify_all();
}

bool JackClientWatch::hasPortsOfOthers (unsigned long direction) const
{
    const char** ports = jack_get_ports (client, nullptr, JACK_DEFAULT_AUDIO_TYPE, direction);
    bool found = false;
    // rfind from position 0 matches only at the start: "system:capture_1" gives 0 and is passed
    // over.
    for (auto** port = ports; port != nullptr && *port != nullptr; ++port)
        found = found || std::string (*port).rfind ("system:", 0) != 0;
    jack_free (ports);
    return found;
}
