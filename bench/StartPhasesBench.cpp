#include "app/content/TavrinDialog.h"
#include "app/content/TavrinProgram.h"
#include "app/shell/MainAppWindow.h"
#include "bench/BenchHome.h"
#include "bench/BenchRuns.h"
#include "bench/Median.h"
#include "bench/RunFramework.h"
#include "program/InstalledTools.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

// Where a start's time goes, in this process and with the framework already
// up (the start-up benchmark times the whole start of a fresh process): the
// program's objects with the tools installed, its skin read on the way; the
// main window with its content built and laid out; the first paint of the
// window. Each phase's median, in milliseconds.
namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

void BM_StartPhases (benchmark::State& state)
{
    RunFramework::get();
    std::vector<double> programMs, windowMs, paintMs;
    for (auto _ : state)
    {
        BenchHome home;
        auto start = Clock::now();
        auto program = std::make_unique<TavrinProgram> (installedTools());
        programMs.push_back (millisecondsSince (start));
        if (! program->hasSkin())
            return state.SkipWithError ("the program's skin did not load");

        start = Clock::now();
        auto window = std::make_unique<MainAppWindow> ("Tavrin 3", program->windowParts());
        windowMs.push_back (millisecondsSince (start));

        start = Clock::now();
        juce::Image picture (juce::Image::ARGB, window->getWidth(), window->getHeight(), true);
        juce::Graphics g (picture);
        window->paintEntireComponent (g, true);
        paintMs.push_back (millisecondsSince (start));

        state.PauseTiming();
        window.reset();
        program.reset();
        state.ResumeTiming();
    }
    state.counters["program_ms"] = median (programMs);
    state.counters["window_ms"] = median (windowMs);
    state.counters["first_paint_ms"] = median (paintMs);
}
} // namespace

BENCHMARK (BM_StartPhases)->Unit (benchmark::kMillisecond)->Iterations (BenchRuns::times (7));
