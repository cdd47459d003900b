// Starts the real program in the test's X display and drives it from outside,
// as a user's desktop would: find its window, start it a second time, quit it.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
constexpr const char* windowTitle = "Quarvel Audio Systems - Tavrin 3";
constexpr int startTimeoutMs = 20000;

class Program
{
public:
    Program()
    {
        char* argv[] = { const_cast<char*> (TAVRIN_PROGRAM_PATH), nullptr };
        auto environment = programEnvironment();
        if (posix_spawn (&pid, TAVRIN_PROGRAM_PATH, nullptr, nullptr, argv, environment.data()) != 0)
            pid = -1;
    }

    ~Program()
    {
        if (running())
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }

    // The exit status once the process ended within the time, or -1.
    int waitForExit (int timeoutMs)
    {
        for (auto start = juce::Time::getMillisecondCounter();
             juce::Time::getMillisecondCounter() - start < (juce::uint32) timeoutMs;)
        {
            int status = 0;
            if (waitpid (pid, &status, WNOHANG) == pid)
            {
                pid = -1;
                return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            }
            juce::Thread::sleep (20);
        }
        return -1;
    }

    void interrupt() { kill (pid, SIGINT); }

private:
    // The X libraries that the window layer loads at run time are unloaded again
    // at exit, so the leak checker cannot tell their process-lifetime caches from
    // leaks of ours. The program's own classes are leak-checked in their own tests.
    std::vector<char*> programEnvironment()
    {
        std::vector<char*> environment;
        for (auto** entry = environ; *entry != nullptr; ++entry)
            if (! juce::String (*entry).startsWith ("ASAN_OPTIONS="))
                environment.push_back (*entry);
        environment.push_back (asanOptions.data());
        environment.push_back (nullptr);
        return environment;
    }

    std::string asanOptions = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";

    bool running() const { return pid > 0 && waitpid (pid, nullptr, WNOHANG) == 0; }

    pid_t pid = -1;
};

// The ids of the visible windows whose title is exactly the given text.
juce::StringArray findWindows (const juce::String& title)
{
    juce::ChildProcess search;
    if (! search.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$" }))
        return {};
    return juce::StringArray::fromLines (search.readAllProcessOutput().trim());
}

juce::StringArray waitForWindows (const juce::String& title, int count)
{
    juce::StringArray ids;
    for (auto start = juce::Time::getMillisecondCounter();
         juce::Time::getMillisecondCounter() - start < (juce::uint32) startTimeoutMs;
         juce::Thread::sleep (100))
    {
        ids = findWindows (title);
        ids.removeEmptyStrings();
        if (ids.size() >= count)
            break;
    }
    return ids;
}

juce::String windowGeometry (const juce::String& id)
{
    juce::ChildProcess query;
    query.start (juce::StringArray { "xdotool", "getwindowgeometry", id });
    return query.readAllProcessOutput();
}
} // namespace

TEST (ProgramShell, OpensOneFixedWindowRefusesASecondStartAndQuitsCleanly)
{
    Program first;
    ASSERT_TRUE (first.started());

    const auto windows = waitForWindows (windowTitle, 1);
    ASSERT_EQ (windows.size(), 1) << "the main window did not appear";
    EXPECT_TRUE (windowGeometry (windows[0]).contains ("Geometry: 1026x")) << windowGeometry (windows[0]);

    Program second;
    ASSERT_TRUE (second.started());
    EXPECT_EQ (second.waitForExit (startTimeoutMs), 0) << "a second start must end by itself";

    EXPECT_EQ (waitForWindows ("Tavrin 3", 1).size(), 1) << "the running instance shows the another-instance message";
    EXPECT_EQ (findWindows (windowTitle).size(), 1) << "no second main window";

    first.interrupt();
    EXPECT_EQ (first.waitForExit (startTimeoutMs), 0);
}
