/*
 * Wraps a connection to a JACK server from opening to closing and passes on the news that the
 * server has gone. Calls that wait for the server run inside a ScopedServerRequest, which keeps
 * signals off the thread. The shutdown callback first raises serverGone, which getAudioPorts and
 * the client's users check before they ask the server, and then calls the one listener under its
 * lock.
 */
#include "platform/linux/JackClient.h"

#include <pthread.h>

std::shared_ptr<JackClient> JackClient::open (const juce::String& name)
{
    const ScopedServerRequest request;
    jack_status_t status {};
    auto* client = jack_client_open (name.toRawUTF8(), JackNoStartServer, &status);
    if (client == nullptr)
        return nullptr;
    // The constructor is private, which make_shared could not reach.
    return std::shared_ptr<JackClient> (new JackClient (client));
}

JackClient::JackClient (jack_client_t* openClient)
    : client (openClient)
{
    // Only an inactive client may set it: this one has not been activated yet.
    jack_on_info_shutdown (client, &JackClient::serverShutDown, this);
}

JackClient::~JackClient()
{
    // Closing after the server has gone still frees the library's side.
    const ScopedServerRequest request;
    jack_client_close (client);
}

juce::String JackClient::getName() const
{
    return juce::String::fromUTF8 (jack_get_client_name (client));
}

juce::StringArray JackClient::getAudioPorts (unsigned long flags) const
{
    juce::StringArray names;
    if (isServerGone())
        return names;
    // JACK gives a list that ends with a null pointer, or null when no port matches. The names are
    // copied before the list is freed.
    const char** ports = jack_get_ports (client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags);
    for (auto** port = ports; port != nullptr && *port != nullptr; ++port)
        names.add (juce::String::fromUTF8 (*port));
    jack_free (ports);
    return names;
}

void JackClient::setShutdownListener (ShutdownListener* listener)
{
    const std::lock_guard lock (listenerLock);
    shutdownListener = listener;
}

void JackClient::serverShutDown (jack_status_t, const char* reason, void* self)
{
    auto& jackClient = *static_cast<JackClient*> (self);
    // Raised before the listener is called, so that whatever it does already sees the server as
    // gone. The listener must not call setShutdownListener from there: listenerLock is held and
    // not recursive.
    jackClient.serverGone.store (true);
    const std::lock_guard lock (jackClient.listenerLock);
    if (jackClient.shutdownListener != nullptr)
        jackClient.shutdownListener->jackServerGone (juce::String::fromUTF8 (reason != nullptr ? reason : ""));
}

JackClient::ScopedServerRequest::ScopedServerRequest() noexcept
{
    sigset_t asynchronous;
    sigfillset (&asynchronous);
    // A fault is the thread's own and cannot wait.
    for (const int fault : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT })
        sigdelset (&asynchronous, fault);
    pthread_sigmask (SIG_BLOCK, &asynchronous, &previous);
}

// Puts back the mask found at the start instead of unblocking everything, so a nested request,
// such as closeLocked inside open, leaves the signals blocked for the outer one. The mask belongs
// to the thread, so both ends must run on the same one.
JackClient::ScopedServerRequest::~ScopedServerRequest()
{
    pthread_sigmask (SIG_SETMASK, &previous, nullptr);
}

void JackClient::quietenMessages()
{
    // Both setters have the same signature, so one loop gives each a handler that does nothing.
    for (auto* set : { &jack_set_error_function, &jack_set_info_function })
        set ([] (const char*) {});
}
