#include "JackDummyServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
const char* const jackdPath = "/usr/bin/jackd";
const char* const serverName = "tavrin-test";
// How long the server gets to quit on SIGTERM before it is killed.
constexpr auto quitTimeout = std::chrono::seconds (5);
// Held while a server of ours runs, by whichever test run on the machine owns
// it: two servers starting at once trip over JACK's shared registry, and the
// test runs of other checkouts are no CTest neighbours that a resource lock
// would keep apart. The kernel lets go of it when the holder dies.
const char* const machineLockPath = "/tmp/tavrin-jack-dummy-server.lock";

int lockTheMachinesServerSlot()
{
    const int lock = ::open (machineLockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock >= 0)
        while (::flock (lock, LOCK_EX) != 0 && errno == EINTR)
        {
        }
    return lock;
}
} // namespace

bool JackDummyServer::isInstalled()
{
    return ::access (jackdPath, X_OK) == 0;
}

JackDummyServer::JackDummyServer (int sampleRate, int period)
    : machineLock (lockTheMachinesServerSlot())
{
    // One name for every server of ours: JACK's registry holds a handful of
    // servers, and the slot of one that had to be killed stays taken until a
    // server of the same name starts. The machine lock keeps ours one at a time.
    name = serverName;
    ::setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);

    // The dummy backend paces itself by a wait per period.
    const auto waitMicroseconds = std::to_string ((long long) period * 1000000 / sampleRate);
    const auto rateText = std::to_string (sampleRate), periodText = std::to_string (period);
    std::vector<std::string> args { jackdPath, "-n", name, "--no-realtime", "-d", "dummy", "-r", rateText, "-p", periodText, "-w", waitMicroseconds, "-C", "2", "-P", "2" };
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    const pid_t parent = ::getpid();
    pid = ::fork();
    if (pid == 0)
    {
        // Only async-signal-safe calls from here on.
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit (1);
        const int devNull = ::open ("/dev/null", O_RDWR);
        if (devNull >= 0)
        {
            ::dup2 (devNull, 1);
            ::dup2 (devNull, 2);
        }
        ::execv (jackdPath, argv.data());
        ::_exit (127);
    }
}

JackDummyServer::~JackDummyServer()
{
    stop();
    if (machineLock >= 0)
        ::close (machineLock);
}

void JackDummyServer::stop (int signal)
{
    if (pid <= 0)
        return;

    ::kill (pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + quitTimeout;
    bool quit = false;
    while (! quit && std::chrono::steady_clock::now() < deadline)
    {
        quit = ::waitpid (pid, nullptr, WNOHANG) == pid;
        if (! quit)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    if (! quit)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
    }
    pid = -1;
}
