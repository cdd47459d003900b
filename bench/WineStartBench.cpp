#include "bench/BenchRuns.h"
#include "bench/ProgramStart.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// Start-up of the Windows program under Wine, from `wine Tavrin3.exe` until
// its window, titled after the session, is first drawn, beside the minimal
// window program cross-built with the same toolchain and framework and
// started the same way. One Wine prefix serves the run, made first; each
// start begins with nothing of Wine running in it (its server is waited for
// after each stop), as a user's start does when no other program runs under
// Wine. (A server kept up between the starts made every start after the
// first one wait seconds longer, once a program had been stopped.) The
// program finds "Windows Audio" kept as its audio type, as after its first
// quit.
namespace
{
constexpr int startSeconds = 60;

class WineRun
{
public:
    WineRun()
    {
        char pattern[] = "/tmp/tavrin-wine-bench-XXXXXX";
        folder = ::mkdtemp (pattern);
        environment = SpawnedProcess::environmentWith ({ "WINEPREFIX=" + (folder / "prefix").string(), "WINEDEBUG=-all",
                                                         // No Mono or Gecko installer: neither program needs them.
                                                         "WINEDLLOVERRIDES=mscoree,mshtml=" });
        ready = run ({ "/usr/bin/wineboot", "-i" }) && keepWindowsAudio();
        waitUntilIdle();
    }

    ~WineRun()
    {
        run ({ "/usr/bin/wineserver", "-k" });
        std::filesystem::remove_all (folder);
    }

    bool isReady() const { return ready; }

    /** Waits for the prefix's server to end, as it does a few seconds after
        its last program. */
    void waitUntilIdle() const { run ({ "/usr/bin/wineserver", "-w" }); }

    std::vector<std::string> environment;

private:
    bool run (const std::vector<std::string>& command) const
    {
        SpawnedProcess process (command, environment);
        return process.waitForExit() == 0;
    }

    /** The program's settings, in the prefix's one user's roaming folder. */
    bool keepWindowsAudio() const
    {
        std::error_code error;
        for (const auto& user : std::filesystem::directory_iterator (folder / "prefix/drive_c/users", error))
        {
            if (user.path().filename() == "Public")
                continue;
            const auto settings = user.path() / "AppData/Roaming/Quarvel Audio/Tavrin 3";
            std::filesystem::create_directories (settings, error);
            std::ofstream file (settings / "Tavrin 3.settings");
            file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                    "  <VALUE name=\"AUDIO_DEVICE_TYPE\" val=\"Windows Audio\"/>\n</PROPERTIES>\n";
            return file.good();
        }
        return false;
    }

    std::filesystem::path folder;
    bool ready = false;
};

void BM_WindowsStartUnderWine (benchmark::State& state)
{
    const WineRun wine;
    if (! wine.isReady())
        return state.SkipWithError ("Wine could not make its prefix");

    // Wine's server has ended before the next program starts.
    timeStartsBeside (state, { "/usr/bin/wine", TAVRIN_WINDOWS_MINIMAL_WINDOW_PATH }, { "/usr/bin/wine", TAVRIN_WINDOWS_PROGRAM_PATH }, wine.environment, startSeconds, [&wine]
                      { wine.waitUntilIdle(); });
}
BENCHMARK (BM_WindowsStartUnderWine)->UseManualTime()->Iterations (BenchRuns::times (7))->Unit (benchmark::kMillisecond);
} // namespace
