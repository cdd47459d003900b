#include "bench/ProgramStart.h"
#include "bench/FirstPaintWatch.h"

namespace
{
using Clock = FirstPaintWatch::Clock;

StartedProgram startOnce (const std::vector<std::string>& command, const std::string& title, const std::vector<std::string>& environment, int seconds)
{
    StartedProgram started;
    FirstPaintWatch watch;
    if (! watch.isAvailable())
    {
        started.failure = "the display could not be watched";
        return started;
    }
    const auto began = Clock::now();
    started.process = std::make_unique<SpawnedProcess> (command, environment);
    if (! started.process->isRunning())
    {
        started.failure = "the program could not be started";
        return started;
    }
    const auto painted = watch.waitForFirstPaint (title, began + std::chrono::seconds (seconds));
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
        failures.add (started.failure);
    }
    return started;
}
