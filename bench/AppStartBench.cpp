#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

// Start-up of the real program: from its start until its skinned window is on
// screen, beside starting a process that does nothing.
namespace
{
pid_t spawn (const char* path, std::vector<char*> environment)
{
    char* argv[] = { const_cast<char*> (path), nullptr };
    environment.push_back (nullptr);
    pid_t pid = -1;
    return posix_spawn (&pid, path, nullptr, nullptr, argv, environment.data()) == 0 ? pid : -1;
}

bool windowShown (const juce::String& title)
{
    juce::ChildProcess search;
    return search.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$" })
           && search.readAllProcessOutput().trim().isNotEmpty();
}

// The program in a home of its own, so no run sees another's settings.
void BM_ProgramStartToSkinnedWindow (benchmark::State& state)
{
    juce::TemporaryFile home ("home");
    home.getFile().getChildFile (".config").createDirectory();
    std::string homeSetting = "HOME=" + home.getFile().getFullPathName().toStdString();
    std::string configSetting = "XDG_CONFIG_HOME=" + home.getFile().getChildFile (".config").getFullPathName().toStdString();
    // The home replaces the runner's: an entry appended after the runner's
    // own is not the one the program reads.
    std::vector<char*> environment;
    for (auto** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp (*entry, "HOME=", 5) != 0 && std::strncmp (*entry, "XDG_CONFIG_HOME=", 16) != 0)
            environment.push_back (*entry);
    environment.push_back (homeSetting.data());
    environment.push_back (configSetting.data());

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto pid = spawn (TAVRIN_PROGRAM_PATH, environment);
        // The window carries the session's name from its first paint on.
        while (pid > 0 && ! windowShown ("New Session") && juce::Time::getMillisecondCounterHiRes() - start < 20000.0)
            juce::Thread::sleep (5);
        state.SetIterationTime ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
        if (pid <= 0 || ! windowShown ("New Session"))
            state.SkipWithError ("the program's window did not appear");
        if (pid > 0)
        {
            kill (pid, SIGINT);
            waitpid (pid, nullptr, 0);
        }
    }
    home.getFile().deleteRecursively();
}
BENCHMARK (BM_ProgramStartToSkinnedWindow)->UseManualTime()->Iterations (1)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMillisecond);

void BM_ProcessStartOnly (benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto pid = spawn ("/bin/true", {});
        if (pid > 0)
            waitpid (pid, nullptr, 0);
    }
}
BENCHMARK (BM_ProcessStartOnly)->Unit (benchmark::kMillisecond);
} // namespace
