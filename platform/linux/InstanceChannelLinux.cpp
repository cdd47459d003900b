/*
 * Carries one short text from a newly started process to the one already running, over a local
 * stream socket whose name both ends derive through the same helper. The constructor binds and
 * listens, then hands the descriptor to a Listener, which the message loop calls when a connection
 * waits. Each connection is checked for its user, read once and closed; nothing is sent back.
 */
#include "platform/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Abstract-namespace Unix sockets: they vanish with the process that holds
// them, so a crashed instance leaves nothing stale behind.
namespace
{
constexpr int sendTimeoutMs = 500;
constexpr size_t maxMessageBytes = 1024;

socklen_t makeAddress (const juce::String& name, sockaddr_un& address)
{
    const auto path = name + "-" + juce::String ((int) getuid());
    address = {};
    address.sun_family = AF_UNIX;
    const auto length = juce::jmin ((size_t) path.getNumBytesAsUTF8(), sizeof (address.sun_path) - 1);
    // The returned length marks where an abstract name ends, so it must be exact: with a two-byte
    // family field, "x-1000" gives 2 + 1 + 6 = 9. Longer names are cut to fit sun_path.
    memcpy (address.sun_path + 1, path.toRawUTF8(), length); // leading NUL: abstract name
    return (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + length);
}

bool peerIsSameUser (int connection)
{
    // An abstract name has no file permissions to keep other users out, so the kernel's record of
    // the connecting process decides.
    ucred credentials {};
    socklen_t size = sizeof (credentials);
    return getsockopt (connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
           && credentials.uid == getuid();
}
} // namespace

// The listening socket, watched by the message loop.
class InstanceChannel::Listener
{
public:
    Listener (int socketToWatch, const Callback& onMessageToCall) : listenSocket (socketToWatch), onMessage (onMessageToCall)
    {
        juce::LinuxEventLoop::registerFdCallback (listenSocket, [this] (int)
                                                  { acceptWaiting(); });
    }

    ~Listener()
    {
        // Unregistered before closing, so the loop never watches a closed descriptor or a reused
        // number.
        juce::LinuxEventLoop::unregisterFdCallback (listenSocket);
        close (listenSocket);
    }

private:
    void acceptWaiting()
    {
        // Drains all waiting connections; the listening socket is non-blocking, so accept4 fails
        // once none is left and ends the loop.
        for (;;)
        {
            const int connection = accept4 (listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            serve (connection);
            close (connection);
        }
    }

    void serve (int connection)
    {
        if (! peerIsSameUser (connection))
            return;

        // This wait holds up the message thread, hence the limit of 500 ms for a peer that
        // connects but sends nothing.
        pollfd readable { connection, POLLIN, 0 };
        if (poll (&readable, 1, sendTimeoutMs) <= 0)
            return;

        char buffer[maxMessageBytes];
        const auto received = recv (connection, buffer, sizeof (buffer), MSG_DONTWAIT);
        if (received > 0 && onMessage != nullptr)
            onMessage (juce::String::fromUTF8 (buffer, (int) received));
    }

    const int listenSocket;
    // Refers to the channel's own member, which is declared before the listener and so outlives
    // it.
    const Callback& onMessage;
};

InstanceChannel::InstanceChannel (const juce::String& name, Callback callback)
    : onMessage (std::move (callback))
{
    sockaddr_un address;
    const auto length = makeAddress (name, address);

    const int listenSocket = socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenSocket < 0)
        return;

    // Binding fails while another process holds the name; listener then stays null and
    // isListening() returns false.
    if (bind (listenSocket, (sockaddr*) &address, length) != 0 || listen (listenSocket, 4) != 0)
    {
        close (listenSocket);
        return;
    }

    listener = std::make_unique<Listener> (listenSocket, onMessage);
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::tellRunningInstance (const juce::String& name, const juce::String& message)
{
    sockaddr_un address;
    const auto length = makeAddress (name, address);
    const int connection = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (connection < 0)
        return false;

    const auto bytes = juce::jmin ((size_t) message.getNumBytesAsUTF8(), maxMessageBytes);
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that would end the
    // process.
    const bool sent = connect (connection, (sockaddr*) &address, length) == 0
                      && send (connection, message.toRawUTF8(), bytes, MSG_NOSIGNAL) == (ssize_t) bytes;
    close (connection);
    return sent;
}
