#include "app/content/TavrinDialog.h"
#include "app/content/TavrinProgram.h"
#include "bench/BenchHome.h"
#include "bench/BenchRuns.h"
#include "bench/RunFramework.h"
#include "ir/core/IRRecord.h"

#include <benchmark/benchmark.h>

// The main content's 100 ms refresh with all eight mixer slots loaded: the
// message-thread time the user's interface gives up every tick, with the
// session standing still and with every slot's settings changing each tick.
// Beside it, its floor: copying the nine slot records out of the session,
// which any refresh has to do. The target is a median under 2 ms.
namespace
{
// The content component in a home of its own: it reads and writes its settings there.
struct SkinnedContent
{
    SkinnedContent()
    {
        content = std::make_unique<TavrinDialog> (program.contentParts());

        auto& session = program.getSession();
        for (int slot = 0; slot < TavrinSession::numMixerSlots; ++slot)
        {
            IRRecord record;
            record.path = "/irs/cab " + juce::String (slot + 1) + ".wav";
            record.name = "Cab " + juce::String (slot + 1);
            record.ok = true;
            record.fileType = IRFileType::wav;
            record.isWavSource = true;
            record.channelCount = 1;
            record.length = 2048;
            session.loadSlots ({ &record }, slot);
        }
    }

    RunFramework& run = RunFramework::get();
    BenchHome home;
    TavrinProgram program { {} };
    std::unique_ptr<TavrinDialog> content;
};

void BM_MixerRefresh_SessionStill (benchmark::State& state)
{
    SkinnedContent skinned;
    for (auto _ : state)
        skinned.content->updateMixProgress();
}

void BM_MixerRefresh_EverySlotChanging (benchmark::State& state)
{
    SkinnedContent skinned;
    auto& session = skinned.program.getSession();
    int tick = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++tick;
        for (unsigned slot = 0; slot < (unsigned) TavrinSession::numMixerSlots; ++slot)
        {
            session.setSlotLevel (slot, -0.5 * (tick % 40));
            session.setSlotDelay (slot, 0.01 * (tick % 100));
            session.setSlotLowCut (slot, 20.0 + tick % 180);
            session.setSlotHighCut (slot, 20000.0 - 100.0 * (tick % 180));
            session.setSlotMuted (slot, tick % 2 == 0);
            session.setSlotPhaseInverted (slot, tick % 3 == 0);
        }
        state.ResumeTiming();
        skinned.content->updateMixProgress();
    }
}

void BM_MixerRefresh_FloorCopyingTheSlotRecords (benchmark::State& state)
{
    SkinnedContent skinned;
    auto& session = skinned.program.getSession();
    SlotParameters parameters;
    for (auto _ : state)
        for (unsigned slot = 0; slot < (unsigned) TavrinSession::numSlots; ++slot)
        {
            session.getSlotParameters (slot, parameters);
            benchmark::DoNotOptimize (parameters);
        }
}
} // namespace

BENCHMARK (BM_MixerRefresh_SessionStill)->Unit (benchmark::kMicrosecond)->Repetitions (BenchRuns::times (5))->ReportAggregatesOnly (true);
BENCHMARK (BM_MixerRefresh_EverySlotChanging)->Unit (benchmark::kMicrosecond)->Repetitions (BenchRuns::times (5))->ReportAggregatesOnly (true);
BENCHMARK (BM_MixerRefresh_FloorCopyingTheSlotRecords)->Unit (benchmark::kMicrosecond)->Repetitions (BenchRuns::times (5))->ReportAggregatesOnly (true);
