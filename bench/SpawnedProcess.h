#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

/** A child process started with an environment of the caller's choosing and
    its output discarded; stopped and reaped when the object goes: first asked
    as Ctrl+C would, on which a JUCE program closes its windows and gives back
    the shared memory it drew them in (a program killed outright leaves it to
    the system until a reboot, and after a few thousand starts every new
    window draws without it); then SIGTERM after 2 s, SIGKILL after 5 s. */
class SpawnedProcess
{
public:
    /** The runner's environment with the named variables replaced: each entry
        of `replacements` is "NAME=value", and the runner's own NAME is left out. */
    static std::vector<std::string> environmentWith (const std::vector<std::string>& replacements);

    SpawnedProcess (const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
    ~SpawnedProcess();

    bool isRunning() const { return pid > 0; }

    /** Whether the process has ended by itself (it is left to be reaped). */
    bool hasEnded() const;
    pid_t getPid() const { return pid; }

    /** Waits for the process to end by itself; its exit status, -1 when it
        did not start or was ended by a signal. */
    int waitForExit();

    /** The same, giving up after `timeout`: then -1, the process left running. */
    int waitForExit (std::chrono::milliseconds timeout);

    /** Asks the process to quit as Ctrl+C in its terminal would. */
    void interrupt();

private:
    void stop();

    pid_t pid = -1;

    SpawnedProcess (const SpawnedProcess&) = delete;
    SpawnedProcess& operator= (const SpawnedProcess&) = delete;
};
