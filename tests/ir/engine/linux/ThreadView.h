#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

/** Where this process's threads wait, as the kernel shows it, so a test can
    see a thread reach a wait from outside, with no hook in the code it
    watches. */
namespace threadview
{
inline const std::filesystem::path tasks { "/proc/self/task" };

/** False where the kernel does not show the threads; a test then skips. */
inline bool isAvailable()
{
    std::error_code error;
    return std::filesystem::is_directory (tasks, error);
}

inline pid_t currentThread()
{
    return (pid_t)::syscall (SYS_gettid);
}

/** This process's threads. */
inline std::set<pid_t> listThreads()
{
    std::set<pid_t> threads;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator (tasks, error))
        threads.insert ((pid_t) std::stol (task.path().filename().string()));
    return threads;
}

/** Polls until the state holds, false if it never did within 10 s: for a
    state the watched thread reaches by itself, so the time only bounds a
    fault. */
template <typename State>
bool eventually (State&& holds)
{
    for (int polls = 0; polls < 10000; ++polls)
    {
        if (holds())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return holds();
}

/** The system call the thread is blocked in: its number, then its arguments.
    Empty while the thread runs, waits outside a call or is gone. */
inline std::vector<unsigned long> blockedCall (pid_t thread)
{
    std::ifstream file (tasks / std::to_string (thread) / "syscall");
    std::string line;
    std::getline (file, line);
    std::istringstream fields (line);
    std::vector<unsigned long> call;
    for (std::string field; fields >> field;)
    {
        char* end = nullptr;
        const auto value = std::strtoul (field.c_str(), &end, 0);
        // "running", or -1 for a thread stopped outside a call.
        if (*end != '\0' || field.front() == '-')
            return {};
        call.push_back (value);
    }
    return call;
}

/** True while the thread waits to take the lock at this address: a contended
    pthread mutex, and so a juce::CriticalSection, waits on its first word. */
inline bool waitsForLock (pid_t thread, const void* lock)
{
    const auto call = blockedCall (thread);
    return call.size() > 1 && call[0] == SYS_futex && call[1] == (unsigned long) lock;
}

/** True while the thread sleeps on a condition with no time-out, as a thread
    waiting for an event to be signalled does; a timed wait, a sleep and a
    contended lock are not this. */
inline bool sleepsUntilWoken (pid_t thread)
{
    const auto call = blockedCall (thread);
    return call.size() > 4 && call[0] == SYS_futex && (call[2] & FUTEX_CMD_MASK) == FUTEX_WAIT_BITSET && call[4] == 0;
}
} // namespace threadview
