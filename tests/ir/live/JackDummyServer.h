#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>

/** A JACK server of our own on the dummy backend (no sound card needed), under
    the tests' own server name, and only one at a time on the machine. It
    is stopped when this object goes, and the kernel stops it if the test
    process dies first. Clients of this process reach it through
    JACK_DEFAULT_SERVER, which the constructor sets. */
class JackDummyServer
{
public:
    JackDummyServer (int sampleRate, int period);
    ~JackDummyServer();

    JackDummyServer (const JackDummyServer&) = delete;
    JackDummyServer& operator= (const JackDummyServer&) = delete;

    static bool isInstalled();
    bool started() const { return pid > 0; }
    const std::string& getName() const { return name; }

    /** Quits the server now (SIGKILL: kills it, leaving its clients
        without a word); no other server of ours starts on the machine until
        this object goes. */
    void stop (int signal = SIGTERM);

private:
    int machineLock = -1;
    std::string name;
    pid_t pid = -1;
};
