#include "bench/BenchRuns.h"
#include "bench/Median.h"
#include "bench/ProgramHome.h"
#include "bench/ProgramStart.h"
#include "bench/SpawnedProcess.h"
#include "tests/ir/live/JackDummyServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sched.h>
#include <thread>
#include <unistd.h>

// Start-up of the real program, from its start until its window, titled after
// the session, is first drawn on screen, as the X server reports to another
// client; in the same iteration the same is timed for a minimal window
// program built with the same framework. Run without and with a JACK server
// (the dummy backend, started here under a name of its own). Then the idle
// program beside the idle minimal window: share of a core and memory.
namespace
{
/** The tests' JACK server on the dummy backend, once it takes clients. */
bool startedAndReady (const JackDummyServer& server)
{
    SpawnedProcess wait ({ "/usr/bin/jack_wait", "-s", server.getName(), "-w", "-t", "10" }, SpawnedProcess::environmentWith ({}));
    return server.started() && wait.waitForExit() == 0;
}

/** What a start is measured in: the children's environment, with a home of
    their own that replaces the runner's, so they neither read nor write the
    runner's settings; and a JACK server or a server name no server has. */
struct StartConditions
{
    explicit StartConditions (bool withJack)
    {
        // The server names itself in this process's JACK_DEFAULT_SERVER,
        // which the children inherit.
        auto replacements = home.variables();
        if (withJack)
            jack = std::make_unique<JackDummyServer> (48000, 1024);
        else
            replacements.push_back ("JACK_DEFAULT_SERVER=tavrin-bench-no-server-" + std::to_string (::getpid()));
        environment = SpawnedProcess::environmentWith (replacements);
    }

    bool isReady() const { return jack == nullptr || startedAndReady (*jack); }

    ProgramHome home;
    std::unique_ptr<JackDummyServer> jack;
    std::vector<std::string> environment;
};

// The benchmark is not repeated: the framework's statistics over repetitions do not survive
// one that ends without a figure.
void BM_StartToTitledFirstPaint (benchmark::State& state)
{
    const StartConditions conditions (state.range (0) != 0);
    if (! conditions.isReady())
        return state.SkipWithError ("the JACK server did not start");

    timeStartsBeside (state, { TAVRIN_MINIMAL_WINDOW_PATH }, { TAVRIN_PROGRAM_PATH }, conditions.environment);
}
BENCHMARK (BM_StartToTitledFirstPaint)
    ->ArgName ("jack")
    ->Arg (0)
    ->Arg (1)
    ->UseManualTime()
    ->Iterations (BenchRuns::times (7))
    ->Unit (benchmark::kMillisecond);

/** What all of a process's threads have used so far: CPU time, and the
    number of times they were scheduled in, which counts every wake. */
struct TaskTotals
{
    double cpuSeconds = 0.0;
    double timeslices = 0.0;

    TaskTotals operator- (const TaskTotals& earlier) const { return { cpuSeconds - earlier.cpuSeconds, timeslices - earlier.timeslices }; }
    TaskTotals& operator+= (const TaskTotals& more)
    {
        cpuSeconds += more.cpuSeconds;
        timeslices += more.timeslices;
        return *this;
    }
};

TaskTotals taskTotals (pid_t pid)
{
    TaskTotals totals;
    const auto tasks = std::filesystem::path ("/proc") / std::to_string (pid) / "task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator (tasks, error))
    {
        std::ifstream schedstat (task.path() / "schedstat");
        double onCpuNanoseconds = 0.0, waitingNanoseconds = 0.0, timeslices = 0.0;
        if (schedstat >> onCpuNanoseconds >> waitingNanoseconds >> timeslices)
            totals += { onCpuNanoseconds / 1e9, timeslices };
    }
    return totals;
}

/** Puts every thread of the process on the one CPU; false when one could not
    be (a thread that ended meanwhile needs no place). */
bool pinToCpu (pid_t pid, int cpu)
{
    cpu_set_t one;
    CPU_ZERO (&one);
    CPU_SET (cpu, &one);
    std::error_code error;
    bool pinned = true;
    for (const auto& task : std::filesystem::directory_iterator (std::filesystem::path ("/proc") / std::to_string (pid) / "task", error))
        if (::sched_setaffinity ((pid_t) std::stoi (task.path().filename().string()), sizeof (one), &one) != 0 && errno != ESRCH)
            pinned = false;
    return pinned && ! error;
}

/** The last CPU this process may run on. */
int lastAllowedCpu()
{
    cpu_set_t allowed;
    CPU_ZERO (&allowed);
    if (::sched_getaffinity (0, sizeof (allowed), &allowed) != 0)
        return 0;
    for (int cpu = CPU_SETSIZE - 1; cpu > 0; --cpu)
        if (CPU_ISSET (cpu, &allowed))
            return cpu;
    return 0;
}

/** The process's resident memory in MiB. */
double residentMiB (pid_t pid)
{
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0;
    return 0.0;
}

/** The CPU share, wakes and memory of the program beside the minimal
    window, both idling over the same seconds on the same CPU, so that what
    else the machine does and the speed of the core weigh on both alike (on
    cores of their own, each span's ratio swung by a quarter either way).
    Each iteration starts both and measures one span; the ratios are of the
    totals over four spans, as a few idle percent of a core vary much from
    one span of seconds to the next, and the median of three such ratios is
    reported. Not repeated, as the start-up benchmark is not. */
void BM_IdleAfterStart (benchmark::State& state)
{
    const int seconds = BenchRuns::isSmokeRun() ? 1 : 10;
    const int spansPerRatio = BenchRuns::times (4);
    const StartConditions conditions (false);
    FailedStarts failures;
    TaskTotals minimalSpans, programSpans, minimalTotal, programTotal;
    std::vector<double> cpuRatios, wakeRatios;
    double programMiB = 0.0, minimalMiB = 0.0;
    int spans = 0;
    for (auto _ : state)
    {
        const auto minimal = startPainted ({ TAVRIN_MINIMAL_WINDOW_PATH }, "Minimal Window", conditions.environment, failures);
        const auto program = startPainted ({ TAVRIN_PROGRAM_PATH }, "New Session", conditions.environment, failures);
        if (! minimal.painted() || ! program.painted())
        {
            state.SkipWithError (("a window was not painted: " + failures.describe()).c_str());
            break;
        }
        const int cpu = lastAllowedCpu();
        if (! pinToCpu (minimal.process->getPid(), cpu) || ! pinToCpu (program.process->getPid(), cpu))
        {
            state.SkipWithError ("the programs could not be put on one CPU");
            break;
        }
        std::this_thread::sleep_for (std::chrono::seconds (1));
        const auto minimalBefore = taskTotals (minimal.process->getPid());
        const auto programBefore = taskTotals (program.process->getPid());
        std::this_thread::sleep_for (std::chrono::seconds (seconds));
        minimalSpans += taskTotals (minimal.process->getPid()) - minimalBefore;
        programSpans += taskTotals (program.process->getPid()) - programBefore;
        minimalMiB = residentMiB (minimal.process->getPid());
        programMiB = residentMiB (program.process->getPid());
        state.SetIterationTime (seconds);
        if (++spans % spansPerRatio == 0)
        {
            cpuRatios.push_back (programSpans.cpuSeconds / minimalSpans.cpuSeconds);
            wakeRatios.push_back (programSpans.timeslices / minimalSpans.timeslices);
            minimalTotal += minimalSpans;
            programTotal += programSpans;
            minimalSpans = programSpans = {};
        }
    }
    if (cpuRatios.empty())
        return;
    const double totalSeconds = double (cpuRatios.size() * spansPerRatio * seconds);
    state.counters["cpu_percent"] = 100.0 * programTotal.cpuSeconds / totalSeconds;
    state.counters["minimal_cpu_percent"] = 100.0 * minimalTotal.cpuSeconds / totalSeconds;
    state.counters["cpu_ratio"] = median (cpuRatios);
    state.counters["cpu_ratio_lowest"] = *std::min_element (cpuRatios.begin(), cpuRatios.end());
    state.counters["cpu_ratio_highest"] = *std::max_element (cpuRatios.begin(), cpuRatios.end());
    state.counters["wakes_per_s"] = programTotal.timeslices / totalSeconds;
    state.counters["minimal_wakes_per_s"] = minimalTotal.timeslices / totalSeconds;
    state.counters["wake_ratio"] = median (wakeRatios);
    state.counters["rss_MiB"] = programMiB;
    state.counters["minimal_rss_MiB"] = minimalMiB;
    state.counters["rss_ratio"] = programMiB / minimalMiB;
    state.counters["failed_starts"] = failures.total();
    state.SetLabel (failures.describe());
}
BENCHMARK (BM_IdleAfterStart)->UseManualTime()->Iterations (BenchRuns::times (12))->Unit (benchmark::kSecond);
} // namespace
