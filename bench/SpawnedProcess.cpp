/*
 * Starts a child process with its output discarded, then polls, waits for or stops it. The methods
 * share pid: above 0 it names a child not yet reaped, and -1 means there is none, so that later
 * calls do nothing. Whichever method reaps the child resets pid, since the system may give the
 * number to another process.
 */
#include "bench/SpawnedProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
// The pointers lead into the given strings, which must outlive them unchanged; the closing null
// marks the end of the array for posix_spawn.
std::vector<char*> pointersTo (std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& text : strings)
        pointers.push_back (text.data());
    pointers.push_back (nullptr);
    return pointers;
}

std::string nameOf (const std::string& entry)
{
    // Without a '=' the find gives npos, and the whole entry is the name.
    return entry.substr (0, entry.find ('='));
}
} // namespace

std::vector<std::string> SpawnedProcess::environmentWith (const std::vector<std::string>& replacements)
{
    std::vector<std::string> environment;
    for (auto** entry = environ; *entry != nullptr; ++entry)
    {
        bool replaced = false;
        // Whole names are compared, so replacing HOME leaves a variable such as HOMEDIR alone.
        for (const auto& replacement : replacements)
            replaced = replaced || nameOf (*entry) == nameOf (replacement);
        if (! replaced)
            environment.emplace_back (*entry);
    }
    environment.insert (environment.end(), replacements.begin(), replacements.end());
    return environment;
}

SpawnedProcess::SpawnedProcess (const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    // The spawn call takes pointers to non-const characters, hence copies of the const arguments.
    auto argumentCopies = arguments;
    auto environmentCopies = environment;
    auto argv = pointersTo (argumentCopies);
    auto envp = pointersTo (environmentCopies);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // argv[0] is used as a path; posix_spawn does not search PATH for it.
    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
}

SpawnedProcess::~SpawnedProcess()
{
    stop();
}

bool SpawnedProcess::hasEnded() const
{
    if (pid <= 0)
        return false;
    siginfo_t info {};
    // WNOWAIT leaves an ended child to be reaped later by waitForExit or stop. With WNOHANG a
    // child still running also returns 0, so si_pid, zeroed above, tells the two apart.
    return waitid (P_PID, (id_t) pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

int SpawnedProcess::waitForExit()
{
    if (pid <= 0)
        return -1;
    int status = 0;
    waitpid (pid, &status, 0);
    pid = -1;
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

int SpawnedProcess::waitForExit (std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (pid > 0 && std::chrono::steady_clock::now() < deadline)
    {
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1;
            return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    // On a timeout pid is kept, so the child can still be waited for or stopped.
    return -1;
}

void SpawnedProcess::interrupt()
{
    // The check matters: kill with -1 would signal every process the user may signal.
    if (pid > 0)
        kill (pid, SIGINT);
}

void SpawnedProcess::stop()
{
    if (pid <= 0)
        return;
    const auto start = std::chrono::steady_clock::now();
    kill (pid, SIGINT);
    bool terminated = false;
    int status = 0;
    // Zero means still running. SIGINT goes out at once, SIGTERM once after 2 s and SIGKILL after
    // 5 s.
    while (waitpid (pid, &status, WNOHANG) == 0)
    {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited > std::chrono::seconds (5))
        {
            kill (pid, SIGKILL);
            // SIGKILL cannot be caught or ignored, so this wait may block.
            waitpid (pid, &status, 0);
            break;
        }
        if (! terminated && waited > std::chrono::seconds (2))
        {
            kill (pid, SIGTERM);
            terminated = true;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    pid = -1;
}
