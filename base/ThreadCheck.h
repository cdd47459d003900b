#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

/** Thread rules, checked where a public member states the thread it runs on.

    TAVRIN_ASSERT_MESSAGE_THREAD() checks that the caller is the message thread:
    the thread of the running message manager or, while none exists (a test
    that never starts one), the program's main thread.
    TAVRIN_ASSERT_THREAD (role) checks that the caller runs under the named role,
    which the thread sets for itself with a ScopedThreadRole at the top of its
    run loop (ThreadRole::message is checked as above).

    A broken rule calls the installed failure handler, or by default prints
    where it happened and aborts, so a test run that breaks a rule fails. The
    checks are compiled in debug builds (every test build) and wherever
    TAVRIN_THREAD_CHECKS is defined to 1; a release build of the program leaves
    them out. A check takes no lock and allocates nothing. */

#ifndef TAVRIN_THREAD_CHECKS
#if JUCE_DEBUG
#define TAVRIN_THREAD_CHECKS 1
#else
#define TAVRIN_THREAD_CHECKS 0
#endif
#endif

namespace tavrin
{
/** The program's named threads. */
enum class ThreadRole
{
    none,
    message,
    mixEngine, // "TavrinProcessing", the mix cycle
    deviceIo, // "MidiProcessing", the device I/O thread
    commPort, // "CommPortThread", the serial port's reader and writer
    v3Comm, // "V3CommThread", the third-generation worker
};

inline const char* getThreadRoleName (ThreadRole role) noexcept
{
    switch (role)
    {
        case ThreadRole::message:
            return "the message thread";
        case ThreadRole::mixEngine:
            return "the mix engine thread";
        case ThreadRole::deviceIo:
            return "the device I/O thread";
        case ThreadRole::commPort:
            return "the serial port thread";
        case ThreadRole::v3Comm:
            return "the third-generation worker thread";
        case ThreadRole::none:
            break;
    }
    return "an unnamed thread";
}

namespace threadcheck
{
    /** Called with the thread expected and the place of the check. */
    using FailureHandler = void (*) (ThreadRole expected, const char* file, int line);

    inline thread_local ThreadRole currentRole = ThreadRole::none;

    // Initialised with the other statics, before main, so on the main thread.
    inline const juce::Thread::ThreadID mainThread = juce::Thread::getCurrentThreadId();

    inline std::atomic<FailureHandler> failureHandler { nullptr };

    inline bool isMessageThread() noexcept
    {
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
            return manager->isThisTheMessageThread();

        return juce::Thread::getCurrentThreadId() == mainThread;
    }

    inline bool isRole (ThreadRole role) noexcept
    {
        return role == ThreadRole::message ? isMessageThread() : currentRole == role;
    }

    inline void reportWrongThread (ThreadRole expected, const char* file, int line)
    {
        if (auto* handler = failureHandler.load())
        {
            handler (expected, file, line);
            return;
        }

        std::fprintf (stderr, "%s:%d: called off %s\n", file, line, getThreadRoleName (expected));
        std::abort();
    }
} // namespace threadcheck

/** Replaces what a broken rule does (a test's recorder); null restores the
    default, which aborts. Returns the handler it replaced. */
inline threadcheck::FailureHandler setThreadCheckFailureHandler (threadcheck::FailureHandler handler) noexcept
{
    return threadcheck::failureHandler.exchange (handler);
}

/** Names the calling thread's role for as long as it lives; a thread's run
    loop makes one first thing. */
class ScopedThreadRole
{
public:
    explicit ScopedThreadRole (ThreadRole role) noexcept : previous (threadcheck::currentRole)
    {
        threadcheck::currentRole = role;
    }

    ~ScopedThreadRole() { threadcheck::currentRole = previous; }

    ScopedThreadRole (const ScopedThreadRole&) = delete;
    ScopedThreadRole& operator= (const ScopedThreadRole&) = delete;

private:
    ThreadRole previous;
};
} // namespace tavrin

#if TAVRIN_THREAD_CHECKS
#define TAVRIN_ASSERT_THREAD(role)                                                 \
    do                                                                             \
    {                                                                              \
        if (! ::tavrin::threadcheck::isRole (role))                                \
            ::tavrin::threadcheck::reportWrongThread ((role), __FILE__, __LINE__); \
    } while (false)
#else
#define TAVRIN_ASSERT_THREAD(role) \
    do                             \
    {                              \
    } while (false)
#endif

#define TAVRIN_ASSERT_MESSAGE_THREAD() TAVRIN_ASSERT_THREAD (::tavrin::ThreadRole::message)
