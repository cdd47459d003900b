#include "bench/BenchIRFolder.h"
#include "bench/BenchRuns.h"
#include "ir/engine/TavrinProcessing.h"
#include "resources/EmbeddedSkin.h"
#include "tests/app/PanelRigParts.h"
#include "tools/browser/BrowseDialog.h"
#include "tools/browser/BrowseDialogThread.h"

#include <benchmark/benchmark.h>

#include <chrono>

// The IR browser's scan of a folder of 10,000 IRs in 200 subfolders (a third
// each model-7 .syx images, .wav and .ir files) with 1,000 other files among
// them, warm. Beside it the floor: the same walk reading the same bytes (a
// .syx whole, an .ir up to its signature, a .wav not at all) and checking
// nothing. The scan should stay within twice the floor. A cancel is timed
// from the call to the thread's end, the walk going on without reading.
// On the message thread, with the program's skin: the hand-over of the
// 10,000 entries to the browser's list at the scan's end, and one confirmed
// search over them; each has a budget of 50 ms.
namespace
{
constexpr int folderCount = 200;
constexpr int irCount = 10000;
constexpr int otherCount = 1000;

BenchIRFolder& tree()
{
    static BenchIRFolder made ("tavrin-bench-scan", { irCount, folderCount, otherCount });
    return made;
}

void BM_BrowserScan (benchmark::State& state)
{
    const auto path = tree().root.getFullPathName();
    BrowseDialogThread thread;
    size_t listed = 0;
    for (auto _ : state)
    {
        thread.setFolder (path);
        thread.startThread();
        thread.waitForThreadToExit (-1);
        BrowseDialogThread::Entries entries;
        thread.takeResults (entries);
        listed = entries.size();
    }
    state.counters["listed"] = (double) listed;
}
BENCHMARK (BM_BrowserScan)->Unit (benchmark::kMillisecond)->UseRealTime();

// Reads what the scan reads, checking nothing.
void BM_BrowserScanFloor (benchmark::State& state)
{
    juce::int64 bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (tree().root, true, "*", juce::File::findFiles))
        {
            const auto file = entry.getFile();
            const auto extension = file.getFileExtension();
            juce::MemoryBlock data;
            if (extension == ".syx")
                file.loadFileAsData (data);
            else if (extension == ".ir")
            {
                juce::FileInputStream stream (file);
                data.setSize (112);
                stream.read (data.getData(), 112);
            }
            bytes += (juce::int64) data.getSize();
        }
    }
    benchmark::DoNotOptimize (bytes);
}
BENCHMARK (BM_BrowserScanFloor)->Unit (benchmark::kMillisecond)->UseRealTime();

// From the cancel to the end of the thread, a moment after the scan started.
void BM_BrowserScanCancel (benchmark::State& state)
{
    const auto path = tree().root.getFullPathName();
    BrowseDialogThread thread;
    for (auto _ : state)
    {
        state.PauseTiming();
        thread.setFolder (path);
        thread.startThread();
        while (thread.getCurrentFileName().isEmpty() && thread.isThreadRunning())
            juce::Thread::yield();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        thread.cancel();
        thread.waitForThreadToExit (-1);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        thread.clearResults();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_BrowserScanCancel)->Unit (benchmark::kMillisecond)->UseManualTime();

// The browser as the program builds it, with no unit linked and the mix
// engine not running.
class BrowserWithSkin : public BrowserHost
{
public:
    BrowserWithSkin()
    {
        EmbeddedSkin::load (skin);
        browser.initialise ({});
        browser.loadSkin();
    }

    void showScratchpadMenu (juce::Label*, juce::Component*) override {}
    void readCabBlockSetup() override {}
    void showCabEasySetup() override {}
    bool shouldShowEasySetup() const override { return false; }
    void showMixerView (bool) override {}

    /** Runs a scan of the tree to the poll before the one that ends it. */
    void scanUpToTheLastPoll()
    {
        browser.startScan (tree().root.getFullPathName());
        while (browser.isScanThreadRunning())
            juce::Thread::sleep (1);
        browser.timerCallback (BrowseDialog::scanTimerId);
    }

    int countShown() { return browser.getList()->getNumCells(); }

    juce::ScopedJuceInitialiser_GUI framework;
    SkinManager skin;
    AppPreferences preferences;
    UnlinkedUnit unit;
    TavrinProcessing mix;
    KeptCommands commands;
    BrowseDialog browser { { { preferences, skin, commands }, unit.communicator, unit.activity, mix }, *this };
};

// The poll that ends a scan: the entries move into the browser and the list
// is given them (the previous scan's entries go first, as in the program).
void BM_BrowserListHandOver (benchmark::State& state)
{
    BrowserWithSkin program;
    for (auto _ : state)
    {
        state.PauseTiming();
        program.scanUpToTheLastPoll();
        state.ResumeTiming();
        program.browser.timerCallback (BrowseDialog::scanTimerId);
    }
    state.counters["listed"] = (double) program.countShown();
}
BENCHMARK (BM_BrowserListHandOver)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (BenchRuns::times (5));

// A confirmed search over the 10,000 entries: one that keeps every entry and
// one that keeps about one in a hundred.
void BM_BrowserSearch (benchmark::State& state)
{
    BrowserWithSkin program;
    program.scanUpToTheLastPoll();
    program.browser.timerCallback (BrowseDialog::scanTimerId);
    const juce::String text = state.range (0) == 0 ? "IR" : "ir 12";
    for (auto _ : state)
        program.browser.applySearchFilter (text);
    state.counters["shown"] = (double) program.countShown();
}
BENCHMARK (BM_BrowserSearch)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
