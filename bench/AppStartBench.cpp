#include "bench/FirstPaintWatch.h"
#include "bench/ProgramHome.h"
#include "bench/SpawnedProcess.h"
#include "tests/ir/live/JackDummyServer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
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
using Clock = FirstPaintWatch::Clock;

/** The tests' JACK server on the dummy backend, once it takes clients. */
bool startedAndReady (const JackDummyServer& server)
{
    SpawnedProcess wait ({ "/usr/bin/jack_wait", "-s", server.getName(), "-w", "-t", "10" }, SpawnedProcess::environmentWith ({}));
    return server.started() && wait.waitForExit() == 0;
}

/** Starts the program at `path` and times it to the first paint of the
    window titled `title`; a negative time when it did not come in 20 s. */
double millisecondsToFirstPaint (const char* path, const std::string& title, const std::vector<std::string>& environment)
{
    FirstPaintWatch watch;
    if (! watch.isAvailable())
        return -1.0;
    const auto start = Clock::now();
    SpawnedProcess program ({ path }, environment);
    const auto painted = watch.waitForFirstPaint (title, start + std::chrono::seconds (20));
    if (! program.isRunning() || painted == Clock::time_point())
        return -1.0;
    return std::chrono::duration<double, std::milli> (painted - start).count();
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

void BM_StartToTitledFirstPaint (benchmark::State& state)
{
    const StartConditions conditions (state.range (0) != 0);
    if (! conditions.isReady())
        return state.SkipWithError ("the JACK server did not start");

    double minimalTotal = 0.0;
    double programTotal = 0.0;
    for (auto _ : state)
    {
        const auto minimal = millisecondsToFirstPaint (TAVRIN_MINIMAL_WINDOW_PATH, "Minimal Window", conditions.environment);
        const auto program = millisecondsToFirstPaint (TAVRIN_PROGRAM_PATH, "New Session", conditions.environment);
        if (minimal < 0.0 || program < 0.0)
            return state.SkipWithError ("a window was not painted within 20 s");
        state.SetIterationTime (program / 1000.0);
        minimalTotal += minimal;
        programTotal += program;
    }
    state.counters["minimal_ms"] = benchmark::Counter (minimalTotal, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = programTotal / minimalTotal;
}
BENCHMARK (BM_StartToTitledFirstPaint)
    ->ArgName ("jack")
    ->Arg (0)
    ->Arg (1)
    ->UseManualTime()
    ->Iterations (1)
    ->Repetitions (7)
    ->ReportAggregatesOnly (true)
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

/** The process's resident memory in MiB. */
double residentMiB (pid_t pid)
{
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0;
    return 0.0;
}

/** A program started and painted, idling beside the other one measured. */
struct IdleProgram
{
    IdleProgram (const char* path, const std::string& title, const std::vector<std::string>& environment)
        : process ({ path }, environment)
    {
        painted = watch.waitForFirstPaint (title, Clock::now() + std::chrono::seconds (20)) != Clock::time_point();
    }

    TaskTotals totalsSoFar() const { return taskTotals (process.getPid()); }

    FirstPaintWatch watch;
    SpawnedProcess process;
    bool painted = false;
};

/** Both programs idle over the same seconds, so that what else the machine
    does weighs on both alike; the ratios are of the totals over all of a
    repetition's iterations, as a few idle percent of a core vary much from
    one span of seconds to the next. */
void BM_IdleAfterStart (benchmark::State& state)
{
    constexpr int seconds = 10;
    const StartConditions conditions (false);
    TaskTotals minimalTotal, programTotal;
    double programMiB = 0.0, minimalMiB = 0.0;
    for (auto _ : state)
    {
        const IdleProgram minimal (TAVRIN_MINIMAL_WINDOW_PATH, "Minimal Window", conditions.environment);
        const IdleProgram program (TAVRIN_PROGRAM_PATH, "New Session", conditions.environment);
        if (! minimal.painted || ! program.painted)
            return state.SkipWithError ("a window was not painted within 20 s");
        std::this_thread::sleep_for (std::chrono::seconds (1));
        const auto minimalBefore = minimal.totalsSoFar();
        const auto programBefore = program.totalsSoFar();
        std::this_thread::sleep_for (std::chrono::seconds (seconds));
        minimalTotal += minimal.totalsSoFar() - minimalBefore;
        programTotal += program.totalsSoFar() - programBefore;
        minimalMiB = residentMiB (minimal.process.getPid());
        programMiB = residentMiB (program.process.getPid());
        state.SetIterationTime (seconds);
    }
    const double totalSeconds = double (state.iterations()) * seconds;
    state.counters["cpu_percent"] = 100.0 * programTotal.cpuSeconds / totalSeconds;
    state.counters["minimal_cpu_percent"] = 100.0 * minimalTotal.cpuSeconds / totalSeconds;
    state.counters["cpu_ratio"] = programTotal.cpuSeconds / minimalTotal.cpuSeconds;
    state.counters["wakes_per_s"] = programTotal.timeslices / totalSeconds;
    state.counters["minimal_wakes_per_s"] = minimalTotal.timeslices / totalSeconds;
    state.counters["wake_ratio"] = programTotal.timeslices / minimalTotal.timeslices;
    state.counters["rss_MiB"] = programMiB;
    state.counters["minimal_rss_MiB"] = minimalMiB;
    state.counters["rss_ratio"] = programMiB / minimalMiB;
}
BENCHMARK (BM_IdleAfterStart)->UseManualTime()->Iterations (4)->Repetitions (3)->ReportAggregatesOnly (true)->Unit (benchmark::kSecond);
} // namespace
