// One full cycle of the mix engine with eight loaded slots, every slot
// re-processed (minimum phase, low cut, high cut, delay) and mixed, in parallel
// and in series; and the series chain alone through the transforms beside the
// direct sum it replaces, with the ratio of the two, timed side by side.

#include "ir/core/IRRecord.h"
#include "ir/engine/FftConvolver.h"
#include "ir/engine/MixerOwner.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"

#include "bench/BenchRuns.h"
#include "bench/Median.h"
#include "device/protocol/DeviceRecords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <string>

namespace
{
constexpr int slots = 8;
constexpr int irLength = 16384;

class BenchOwner : public MixerOwner
{
public:
    ProcessingMode getDefaultProcessingMode() override { return ProcessingMode::minimumPhase; }
    OutputFormat getOutputFormat() override { return OutputFormat::lumaspan; }
    juce::String getLastSessionFolder() override { return {}; }
    void getDeviceRecords (DeviceInfo&, SystemInfo&) override {}
};

std::vector<double> decayingNoise (unsigned seed, int length = 8192)
{
    std::mt19937 random (seed);
    std::normal_distribution<double> noise;
    std::vector<double> ir (irLength, 0.0);
    for (int i = 0; i < length; ++i)
        ir[(size_t) i] = noise (random) * std::exp (-i / 600.0);
    return ir;
}

struct LoadedEngine
{
    BenchOwner owner;
    TavrinSession session { &owner };
    TavrinProcessing engine;
    std::vector<IRRecord> records = std::vector<IRRecord> (slots);

    explicit LoadedEngine (bool series)
    {
        engine.attach (session, owner, nullptr);
        juce::Array<IRRecord*> list;
        for (int s = 0; s < slots; ++s)
        {
            auto& r = records[(size_t) s];
            r.path = "/bench/" + juce::String (s) + ".wav";
            r.name = "bench";
            r.ok = true;
            r.length = 8192;
            const auto samples = decayingNoise ((unsigned) s + 1);
            r.left.assign (samples.data(), (int) samples.size());
            list.add (&r);
        }
        session.loadSlots (list, 0);
        for (unsigned s = 0; s < slots; ++s)
        {
            session.setSlotLowCut (s, 80.0);
            session.setSlotHighCut (s, 8000.0);
            session.setSlotDelay (s, 0.1 * s);
            session.setSlotDephase (s, 2.0);
        }
        session.setSerialMix (series);
    }
};

void BM_EngineCycle (benchmark::State& state)
{
    LoadedEngine loaded (state.range (0) != 0);
    for (auto _ : state)
    {
        loaded.engine.requestRecompute();
        loaded.engine.runCycle();
    }
    if (! loaded.engine.isMixValid())
        state.SkipWithError ("no mix");
    state.SetLabel (state.range (0) != 0 ? "series, 8 slots" : "parallel, 8 slots");
}
BENCHMARK (BM_EngineCycle)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// A cycle in which nothing changed: the settings are compared, nothing is mixed.
void BM_EngineIdleCycle (benchmark::State& state)
{
    LoadedEngine loaded (true);
    loaded.engine.runCycle();
    const auto counter = loaded.engine.getPlotCounter();
    for (auto _ : state)
        loaded.engine.runCycle();
    if (loaded.engine.getPlotCounter() != counter)
        state.SkipWithError ("an idle cycle re-mixed");
}
BENCHMARK (BM_EngineIdleCycle)->Unit (benchmark::kMicrosecond);

// CPU time of the calling thread: what the machine's other work does shows
// in wall-clock time, but hardly in the time this thread spent running.
double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

// Series-mix stages through the transforms run this many times per timing,
// so that one timing lasts about as long as one direct sum.
constexpr int transformRunsPerTiming = 100;

// What a series mix of eight slots convolves: seven stages, through the
// transforms as the engine runs them, and as the direct sum they replace.
// The slots are 8192 samples long (zero after, as the other benchmarks load
// them), or fill the whole IR length, where every stage has to be cut back to
// it: the slowest case for the transforms.
//
// Each iteration times the transforms over many runs and then the direct sum
// once, back to back, both in the CPU time of this thread (both run on it
// alone), so a busy machine stretches neither; the ratio is taken within
// each iteration and the medians over all iterations are reported, so one
// slow direct sum cannot swing it.
void BM_SeriesMix (benchmark::State& state)
{
    const int length = (int) state.range (0);
    std::vector<std::vector<double>> inputs;
    for (int s = 0; s < slots; ++s)
        inputs.push_back (decayingNoise ((unsigned) s + 1, length));

    FftConvolver convolver;
    std::vector<double> viaTransform (irLength);
    std::vector<double> reference;
    std::vector<double> transformMs, directMs, ratios;

    for (auto _ : state)
    {
        const auto began = threadCpuMilliseconds();
        for (int run = 0; run < transformRunsPerTiming; ++run)
        {
            convolver.start (inputs[0].data());
            for (int s = 1; s < slots; ++s)
                convolver.convolveWith (inputs[(size_t) s].data());
            convolver.getProduct (viaTransform.data());
            benchmark::DoNotOptimize (viaTransform.data());
        }
        transformMs.push_back ((threadCpuMilliseconds() - began) / transformRunsPerTiming);

        const auto directBegan = threadCpuMilliseconds();
        reference = inputs[0];
        for (int s = 1; s < slots; ++s)
            FftConvolver::convolveDirect (reference.data(), inputs[(size_t) s].data(), reference.data());
        benchmark::DoNotOptimize (reference.data());
        directMs.push_back (threadCpuMilliseconds() - directBegan);

        ratios.push_back (directMs.back() / transformMs.back());
        state.SetIterationTime (transformMs.back() / 1000.0);
    }

    // The two forms agree: the transform's result relative to the direct sum.
    double worst = 0.0, peak = 0.0;
    for (int i = 0; i < irLength; ++i)
    {
        worst = std::max (worst, std::abs (viaTransform[(size_t) i] - reference[(size_t) i]));
        peak = std::max (peak, std::abs (reference[(size_t) i]));
    }
    state.counters["transform_ms"] = median (transformMs);
    state.counters["direct_ms"] = median (directMs);
    state.counters["ratio"] = median (ratios);
    state.counters["relative_error"] = worst / peak;
    state.SetLabel ("eight slots of " + std::to_string (length) + " samples");
}
BENCHMARK (BM_SeriesMix)->Arg (8192)->Arg (irLength)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (BenchRuns::times (15));
} // namespace
