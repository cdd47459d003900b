#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

/** What the kernel tells of this process's threads (Linux's /proc), so a test
    can see a thread wait or sleep from outside, with no hook in the code it
    watches. */
namespace threadview
{
inline pid_t currentThread()
{
    return (pid_t)::syscall (SYS_gettid);
}

inline std::filesystem::path taskFolder (pid_t thread)
{
    return std::filesystem::path ("/proc/self/task") / std::to_string (thread);
}

/** This process's threads. */
inline std::set<pid_t> listThreads()
{
    std::set<pid_t> threads;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", error))
        threads.insert ((pid_t) std::stol (task.path().filename().string()));
    return threads;
}

/** How often the thread has given up the processor to wait; -1 when it is gone. */
inline long countWaits (pid_t thread)
{
    std::ifstream status (taskFolder (thread) / "status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline (status, line);)
        if (line.compare (0, key.size(), key) == 0)
            return std::stol (line.substr (key.size()));
    return -1;
}

/** True while the thread is blocked: on a lock, an event or a sleep. */
inline bool isBlocked (pid_t thread)
{
    std::ifstream stat (taskFolder (thread) / "stat");
    std::string line;
    std::getline (stat, line);
    // The state follows the name, which is in brackets and may hold any character.
    const auto nameEnd = line.rfind (')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && (line[nameEnd + 2] == 'S' || line[nameEnd + 2] == 'D');
}
} // namespace threadview
