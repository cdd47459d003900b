#include "app/boxes/ChooserWindow.h"
#include "app/look/TavrinLookAndFeel.h"
#include "bench/BenchIRFolder.h"
#include "bench/BenchRuns.h"
#include "bench/RunFramework.h"
#include "resources/EmbeddedSkin.h"
#include "tests/support/DispatchMessages.h"
#include "tools/browser/BrowseDialogThread.h"

#include <benchmark/benchmark.h>

#include <chrono>

// The program's chooser listing one folder of 10,000 IRs (a third each
// model-7 .syx images, .wav and .ir files), warm, in the program's look, from
// its opening to its last row shown, beside the browser's scan of the same
// folder: the chooser should stay within 1.5 times the scan ("timesTheScan").
// While it lists, the longest the message thread spent on one message (its
// opening included) is kept as "longestStallMs"; its budget is 50 ms.
namespace
{
constexpr int irCount = 10000;

BenchIRFolder& folder()
{
    static BenchIRFolder made ("tavrin-bench-chooser", { irCount, 0, 0 });
    return made;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

// The browser's scan of the folder to its end, in milliseconds.
double scanOnce()
{
    BrowseDialogThread thread;
    thread.setFolder (folder().root.getFullPathName());
    const auto start = Clock::now();
    thread.startThread();
    thread.waitForThreadToExit (-1);
    return millisecondsSince (start);
}

void BM_ChooserBrowserScanOfTheFolder (benchmark::State& state)
{
    folder();
    for (auto _ : state)
        benchmark::DoNotOptimize (scanOnce());
}
BENCHMARK (BM_ChooserBrowserScanOfTheFolder)->Unit (benchmark::kMillisecond)->UseRealTime();

// The chooser as the program shows it: in the skin's look, on the run's
// display and framework.
struct SkinnedChooser
{
    SkinnedChooser()
    {
        EmbeddedSkin::load (skin);
        look.reloadSkin();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
    }

    ~SkinnedChooser() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    struct Listing
    {
        double milliseconds = 0.0, longestStall = 0.0;
        int rows = 0;
    };

    /** Opens the chooser and runs the message loop until it has shown the
        folder's last row, timing that and the longest message-thread stall
        (its opening included); then closes it and delivers what its closing
        posted, outside the timing. */
    Listing listAndClose (const ChooserRequest& request)
    {
        Listing listing;
        {
            const auto opened = Clock::now();
            ChooserWindow chooser (request, [] (const juce::Array<juce::File>&) {});
            listing.longestStall = millisecondsSince (opened);
            while (! chooser.isListed())
            {
                const auto start = Clock::now();
                const bool handled = juce::dispatchNextMessageOnSystemQueue (true);
                listing.longestStall = std::max (listing.longestStall, millisecondsSince (start));
                if (! handled)
                    juce::Thread::sleep (1);
            }
            listing.milliseconds = millisecondsSince (opened);
            listing.rows = chooser.getList().getNumCells();
        }
        dispatchMessagesFor (20);
        return listing;
    }

    RunFramework& run = RunFramework::get();
    SkinManager skin;
    TavrinLookAndFeel look { skin };
};

void BM_ChooserListsTheFolder (benchmark::State& state)
{
    folder();
    SkinnedChooser program;
    const ChooserRequest request { ChooserRequest::Kind::openFiles, "Select file(s)...", folder().root, "*.syx;*.wav;*.ir" };
    double longestStall = 0.0, listing = 0.0;
    int rows = 0;
    for (auto _ : state)
    {
        const auto listed = program.listAndClose (request);
        state.SetIterationTime (listed.milliseconds / 1000.0);
        longestStall = std::max (longestStall, listed.longestStall);
        listing += listed.milliseconds;
        rows = listed.rows;
    }
    state.counters["listed"] = rows;
    state.counters["longestStallMs"] = longestStall;

    // The scan's best of a few turns, outside the timing.
    double scan = scanOnce();
    for (int turn = 1; turn < BenchRuns::times (3); ++turn)
        scan = std::min (scan, scanOnce());
    state.counters["timesTheScan"] = listing / (double) state.iterations() / scan;
}
BENCHMARK (BM_ChooserListsTheFolder)->Unit (benchmark::kMillisecond)->UseManualTime();
} // namespace
