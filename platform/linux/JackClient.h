#pragma once

#include <juce_core/juce_core.h>

#include <jack/jack.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>

/** One client of a JACK server. The JACK device type lists the server's ports
    through it and hands it to the device it creates, so that the program
    holds one client of the server however often it lists and opens; the
    client closes when its last holder lets go.

    Threads: opened, used and closed on the message thread. JACK reports the
    server's going on a thread of its own: the flag is an atomic and the
    listener is called under listenerLock, which setShutdownListener takes
    too, so a listener that has been cleared is never called again. */
class JackClient
{
public:
    /** Told that the server has gone; the client is then of no more use. */
    class ShutdownListener
    {
    public:
        virtual ~ShutdownListener() = default;
        /** On a thread of JACK's. */
        virtual void jackServerGone (const juce::String& reason) = 0;
    };

    /** The client under the given name, or null when no server runs: a
        server is never started for it. */
    static std::shared_ptr<JackClient> open (const juce::String& name);

    ~JackClient();

    JackClient (const JackClient&) = delete;
    JackClient& operator= (const JackClient&) = delete;

    jack_client_t* get() const noexcept { return client; }
    /** The name the server gave: the one asked for, or a numbered variant
        when another client has it. */
    juce::String getName() const;
    bool isServerGone() const noexcept { return serverGone.load(); }

    /** The full names of the audio ports with all of the given flags. */
    juce::StringArray getAudioPorts (unsigned long flags) const;

    void setShutdownListener (ShutdownListener* listener);

    /** Holds off the process's asynchronous signals on this thread while it
        waits for the server's answers: libjack gives up a request whose
        answer a signal interrupts (the framework's Ctrl+C handler does not
        ask for restarts), leaving the client half activated or half closed.
        A signal that comes meanwhile is handled when this goes, or by another
        thread; the threads libjack starts meanwhile keep the signals off. */
    class ScopedServerRequest
    {
    public:
        ScopedServerRequest() noexcept;
        ~ScopedServerRequest();

        ScopedServerRequest (const ScopedServerRequest&) = delete;
        ScopedServerRequest& operator= (const ScopedServerRequest&) = delete;

    private:
        sigset_t previous;
    };

    /** Keeps libjack from printing its errors: looking for a server that is
        not there is no error the user needs to see. */
    static void quietenMessages();

private:
    explicit JackClient (jack_client_t* openClient);

    static void serverShutDown (jack_status_t, const char* reason, void* self);

    jack_client_t* const client;
    std::atomic<bool> serverGone { false };
    std::mutex listenerLock;
    ShutdownListener* shutdownListener = nullptr;
};
