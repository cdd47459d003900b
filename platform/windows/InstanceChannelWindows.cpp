#include "platform/InstanceChannel.h"
#include "platform/windows/WindowsFiles.h"

#include <windows.h>

#include <sddl.h>

#include <mutex>
#include <optional>
#include <thread>

// A named pipe whose name holds the user's logon session and SID and whose
// DACL lets only that user in: another user's session, a service or another
// machine neither finds it nor may connect. The first instance creates it
// with FILE_FLAG_FIRST_PIPE_INSTANCE, so a second creation fails while the
// first lives; the pipe vanishes with its process.

namespace
{
constexpr DWORD sendTimeoutMs = 500;
constexpr DWORD maxMessageBytes = 1024;

std::wstring pipeName (const juce::String& name)
{
    DWORD session = 0;
    ::ProcessIdToSessionId (::GetCurrentProcessId(), &session);
    const auto full = "\\\\.\\pipe\\" + name.replaceCharacter ('\\', '_') + "-" + juce::String ((int) session) + "-" + currentUserSid();
    return full.toWideCharPointer();
}

// Waits for an overlapped operation on pipe for at most timeoutMs, or, with
// INFINITE, until it ends or stop is set; the bytes it moved, or nothing.
std::optional<DWORD> finishOverlapped (HANDLE pipe, OVERLAPPED& overlapped, bool started, HANDLE stop, DWORD timeoutMs)
{
    if (! started)
    {
        const auto error = ::GetLastError();

        if (error == ERROR_PIPE_CONNECTED)
            return 0;

        if (error != ERROR_IO_PENDING)
            return std::nullopt;

        const HANDLE events[] = { overlapped.hEvent, stop };

        if (::WaitForMultipleObjects (2, events, FALSE, timeoutMs) != WAIT_OBJECT_0)
        {
            ::CancelIo (pipe);
            DWORD ignored = 0;
            ::GetOverlappedResult (pipe, &overlapped, &ignored, TRUE);
            return std::nullopt;
        }
    }

    DWORD moved = 0;

    if (! ::GetOverlappedResult (pipe, &overlapped, &moved, FALSE))
        return std::nullopt;

    return moved;
}
// The mark a listener holds while it lives: a named event in the session's
// own namespace. Between two connections, or before its thread first waits,
// the pipe can be reported missing (Wine reports it so); the mark tells such a
// moment from no listener at all.
std::wstring listenerMarkName (const juce::String& name)
{
    return ("Local\\" + name.replaceCharacter ('\\', '_') + "-" + currentUserSid() + "-listening").toWideCharPointer();
}

bool listenerLives (const std::wstring& mark)
{
    const auto event = ::OpenEventW (SYNCHRONIZE, FALSE, mark.c_str());

    if (event == nullptr)
        return false;

    ::CloseHandle (event);
    return true;
}

// The listener's pipe opened for a message. Its one instance is busy while
// the listener serves another start, and may look missing while the listener
// lives: both are waited for, up to the send's time limit. WaitNamedPipeW may
// return before the listener waits again (Wine's does), so the wait goes round
// until the pipe opens or the time is up.
HANDLE openListenersPipe (const std::wstring& path, const std::wstring& mark)
{
    const auto deadline = ::GetTickCount64() + sendTimeoutMs;

    for (;;)
    {
        const auto pipe = ::CreateFileW (path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);

        if (pipe != INVALID_HANDLE_VALUE)
            return pipe;

        const auto error = ::GetLastError();

        if (error != ERROR_PIPE_BUSY && ! (error == ERROR_FILE_NOT_FOUND && listenerLives (mark)))
            return INVALID_HANDLE_VALUE;

        const auto now = ::GetTickCount64();

        if (now >= deadline)
            return INVALID_HANDLE_VALUE;

        if (error != ERROR_PIPE_BUSY || ! ::WaitNamedPipeW (path.c_str(), (DWORD) (deadline - now)))
            ::Sleep (1);
    }
}
} // namespace

// The pipe's server end and the thread that waits on it. The thread hands
// each message to the message thread through the queue; the callback runs
// there, and not after the listener has gone.
class InstanceChannel::Listener : private juce::AsyncUpdater
{
public:
    Listener (HANDLE pipeToServe, const std::wstring& markName, const Callback& onMessageToCall)
        : pipe (pipeToServe),
          mark (::CreateEventW (nullptr, TRUE, FALSE, markName.c_str())),
          stop (::CreateEventW (nullptr, TRUE, FALSE, nullptr)),
          onMessage (onMessageToCall),
          thread ([this]
                  { serve(); })
    {
    }

    ~Listener() override
    {
        ::SetEvent (stop);
        thread.join();
        cancelPendingUpdate();
        ::CloseHandle (pipe);
        ::CloseHandle (stop);

        if (mark != nullptr)
            ::CloseHandle (mark);
    }

private:
    void serve()
    {
        const HANDLE event = ::CreateEventW (nullptr, TRUE, FALSE, nullptr);

        while (::WaitForSingleObject (stop, 0) == WAIT_TIMEOUT)
        {
            OVERLAPPED overlapped {};
            overlapped.hEvent = event;
            ::ResetEvent (event);

            if (! finishOverlapped (pipe, overlapped, ::ConnectNamedPipe (pipe, &overlapped) != 0, stop, INFINITE))
            {
                ::DisconnectNamedPipe (pipe);
                continue;
            }

            receive (event);
            ::DisconnectNamedPipe (pipe);
        }

        ::CloseHandle (event);
    }

    void receive (HANDLE event)
    {
        char buffer[maxMessageBytes];
        OVERLAPPED overlapped {};
        overlapped.hEvent = event;
        ::ResetEvent (event);
        const auto received = finishOverlapped (pipe, overlapped, ::ReadFile (pipe, buffer, sizeof (buffer), nullptr, &overlapped) != 0, stop, sendTimeoutMs);

        if (! received || *received == 0)
            return;

        {
            const std::lock_guard<std::mutex> guard (lock);
            waiting.add (juce::String::fromUTF8 (buffer, (int) *received));
        }
        triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override
    {
        juce::StringArray messages;
        {
            const std::lock_guard<std::mutex> guard (lock);
            messages.swapWith (waiting);
        }

        for (const auto& message : messages)
            if (onMessage != nullptr)
                onMessage (message);
    }

    const HANDLE pipe;
    const HANDLE mark;
    const HANDLE stop;
    const Callback& onMessage;
    std::mutex lock;
    juce::StringArray waiting;
    std::thread thread;
};

InstanceChannel::InstanceChannel (const juce::String& name, Callback callback) : onMessage (std::move (callback))
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const auto sid = currentUserSid();

    if (sid.isEmpty()
        || ! ::ConvertStringSecurityDescriptorToSecurityDescriptorW (("D:P(A;;GA;;;" + sid + ")").toWideCharPointer(), SDDL_REVISION_1, &descriptor, nullptr))
        return;

    SECURITY_ATTRIBUTES security { sizeof (security), descriptor, FALSE };
    const auto pipe = ::CreateNamedPipeW (pipeName (name).c_str(),
                                          PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                          PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                          1,
                                          0,
                                          maxMessageBytes,
                                          0,
                                          &security);
    ::LocalFree (descriptor);

    if (pipe != INVALID_HANDLE_VALUE)
        listener = std::make_unique<Listener> (pipe, listenerMarkName (name), onMessage);
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::tellRunningInstance (const juce::String& name, const juce::String& message)
{
    const auto pipe = openListenersPipe (pipeName (name), listenerMarkName (name));

    if (pipe == INVALID_HANDLE_VALUE)
        return false;

    const auto bytes = (DWORD) juce::jmin ((size_t) message.getNumBytesAsUTF8(), (size_t) maxMessageBytes);
    DWORD written = 0;
    const bool sent = ::WriteFile (pipe, message.toRawUTF8(), bytes, &written, nullptr) && written == bytes && ::FlushFileBuffers (pipe);
    ::CloseHandle (pipe);
    return sent;
}
