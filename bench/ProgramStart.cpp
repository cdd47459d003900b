/*
 * Times how long a started program takes to draw its titled window, and sets that time beside a
 * minimal program's. timeStartsBeside runs the two in turn through startPainted, which repeats
 * startOnce until a start is painted or its attempts run out. One FailedStarts is shared by all
 * starts of a run, so failures that a later attempt made good still show in the label and the
 * counter. A failed start travels as a reason text and a time left at 0.
 */
#include "bench/ProgramStart.h"
#include "bench/Median.h"
#include "tests/support/x11/DamageWatch.h"

namespace
{
using Clock = DamageWatch::Clock;

// The moment the titled window was first drawn into, as the watch saw the
// server's report; Clock::time_point() when the deadline passed first.
Clock::time_point waitForFirstPaint (DamageWatch& watch, const std::string& title, Clock::time_point deadline)
{
    // Stays at the clock's epoch unless the title matches, which the caller reads as no paint.
    Clock::time_point painted;
    watch.watchUntil (deadline, [&] (const std::string& drawn, Clock::time_point seen)
                      {
                          if (drawn == title)
                              painted = seen;
                          // Returning true ends the watch; windows with other titles are passed
                          // over.
                          return drawn == title; });
    return painted;
}

StartedProgram startOnce (const std::vector<std::string>& command, const std::string& title, const std::vector<std::string>& environment, int seconds)
{
    // The watch must exist before the program is spawned, or a quick first paint could go unseen.
    StartedProgram started;
    // Only windows made from now: the titled one is the started program's.
    DamageWatch watch (DamageWatch::Windows::madeFromNow);
    if (! watch.isAvailable())
    {
        started.failure = "the display could not be watched";
        return started;
    }
    // Taken before the spawn, so the time includes creating the process, and the deadline counts
    // from here too.
    const auto began = Clock::now();
    started.process = std::make_unique<SpawnedProcess> (command, environment);
    if (! started.process->isRunning())
    {
        started.failure = "the program could not be started";
        return started;
    }
    const auto painted = waitForFirstPaint (watch, title, began + std::chrono::seconds (seconds));
    if (painted == Clock::time_point())
        started.failure = started.process->hasEnded() ? "the program ended before its window was drawn"
                                                      : "no paint within " + std::to_string (seconds) + " s";
    else
        started.milliseconds = std::chrono::duration<double, std::milli> (painted - began).count();
    return started;
}
} // namespace

int FailedStarts::total() const
{
    int sum = 0;
    for (const auto& [reason, count] : counts)
        sum += count;
    return sum;
}

std::string FailedStarts::describe() const
{
    std::string text;
    // The map sorts by reason, so two timeouts and one early end read "failed starts: no paint
    // within 20 s (2); the program ended before its window was drawn (1)".
    for (const auto& [reason, count] : counts)
        text += (text.empty() ? "failed starts: " : "; ") + reason + " (" + std::to_string (count) + ")";
    return text;
}

StartedProgram startPainted (const std::vector<std::string>& command, const std::string& title, const std::vector<std::string>& environment, FailedStarts& failures, int seconds)
{
    constexpr int attempts = 3;
    StartedProgram started;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        started = startOnce (command, title, environment, seconds);
        if (started.painted())
            break;
        // Each failed attempt is counted: two failures and then a paint add 2 and still return a
        // figure.
        failures.add (started.failure);
    }
    return started;
}

void timeStartsBeside (benchmark::State& state, const std::vector<std::string>& minimalCommand, const std::vector<std::string>& programCommand, const std::vector<std::string>& environment, int seconds, const std::function<void()>& afterEachStart)
{
    FailedStarts failures;
    const auto timeOne = [&] (const std::vector<std::string>& command, const std::string& title)
    {
        // Only the number is kept: the StartedProgram is a temporary, so its process is stopped at
        // the end of this statement, before afterEachStart runs.
        const auto milliseconds = startPainted (command, title, environment, failures, seconds).milliseconds;
        if (afterEachStart)
            afterEachStart();
        return milliseconds;
    };
    std::vector<double> minimalMs, programMs, ratios;
    for (auto _ : state)
    {
        // Each program is stopped before the other starts.
        const auto minimal = timeOne (minimalCommand, "Minimal Window");
        const auto program = timeOne (programCommand, "New Session");
        // A start that failed on every attempt leaves its milliseconds at 0.0.
        if (minimal <= 0.0 || program <= 0.0)
        {
            state.SkipWithError (("a window was not painted: " + failures.describe()).c_str());
            break;
        }
        // The library takes seconds, so 250 ms is passed as 0.25.
        state.SetIterationTime (program / 1000.0);
        minimalMs.push_back (minimal);
        programMs.push_back (program);
        ratios.push_back (program / minimal);
    }
    // Empty when the first pair already failed, which leaves nothing to take a median of.
    if (ratios.empty())
        return;
    state.counters["program_ms"] = median (programMs);
    state.counters["minimal_ms"] = median (minimalMs);
    state.counters["ratio"] = median (ratios);
    state.counters["failed_starts"] = failures.total();
    state.SetLabel (failures.describe());
}
