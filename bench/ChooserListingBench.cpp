#include "app/boxes/ChooserWindow.h"
#include "ir/core/IRDataBlock.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "tests/support/DispatchMessages.h"
#include "tools/browser/BrowseDialogThread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

// The program's chooser listing one folder of 10,000 IRs (a third each
// model-7 .syx images, .wav and .ir files), warm, from its opening to its
// last row shown, beside the browser's scan of the same folder: the chooser
// should stay within 1.5 times the scan. While it lists, the longest the
// message thread went between two turns of its loop is kept as
// "longestStallMs"; its budget is 50 ms.
namespace
{
constexpr int irCount = 10000;

class FlatFolder
{
public:
    FlatFolder() : root (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tavrin-bench-chooser-" + juce::Uuid().toString()))
    {
        std::vector<double> samples (16384, 0.0);
        for (int i = 0; i < 2000; ++i)
            samples[(size_t) i] = std::exp (-i / 300.0) * std::sin (i * 0.1);
        IRDataBlock block;
        packIRBlock (samples.data(), "Bench", &block);
        DeviceInfo device;
        device.modelByte = 7;
        device.majorVersion = 20;
        juce::MemoryBlock syx;
        encodeIRBlockToSyx (block, LocationKind::none, 0, device, nullptr, syx);
        const std::vector<float> floats (8192, 0.1f);
        const auto ir = makeIrFileImage ("Bench", floats.data(), false);
        const juce::MemoryBlock wav (2000, true);

        root.createDirectory();
        for (int i = 0; i < irCount; ++i)
        {
            const auto name = "ir " + juce::String (i);
            if (i % 3 == 0)
                root.getChildFile (name + ".syx").replaceWithData (syx.getData(), syx.getSize());
            else if (i % 3 == 1)
                root.getChildFile (name + ".wav").replaceWithData (wav.getData(), wav.getSize());
            else
                root.getChildFile (name + ".ir").replaceWithData (ir.getData(), ir.getSize());
        }
    }

    ~FlatFolder() { root.deleteRecursively(); }

    juce::File root;
};

FlatFolder& folder()
{
    static FlatFolder made;
    return made;
}

void BM_BrowserScanOfOneFolder (benchmark::State& state)
{
    BrowseDialogThread thread;
    size_t listed = 0;
    for (auto _ : state)
    {
        thread.setFolder (folder().root.getFullPathName());
        thread.startThread();
        thread.waitForThreadToExit (-1);
        BrowseDialogThread::Entries entries;
        thread.takeResults (entries);
        listed = entries.size();
    }
    state.counters["listed"] = (double) listed;
}
BENCHMARK (BM_BrowserScanOfOneFolder)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_ChooserListsOneFolder (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const ChooserRequest request { ChooserRequest::Kind::openFiles, "Select file(s)...", folder().root, "*.syx;*.wav;*.ir" };
    double longestStall = 0.0;
    int listed = 0;
    for (auto _ : state)
    {
        ChooserWindow chooser (request, [] (const juce::Array<juce::File>&) {});
        while (! chooser.isListed())
        {
            // Each message is one stretch of the message thread's work.
            const auto start = std::chrono::steady_clock::now();
            const bool handled = juce::dispatchNextMessageOnSystemQueue (true);
            longestStall = std::max (longestStall, std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
            if (! handled)
                juce::Thread::sleep (1);
        }
        listed = chooser.getList().getNumCells();
    }
    state.counters["listed"] = (double) listed;
    state.counters["longestStallMs"] = longestStall;
}
BENCHMARK (BM_ChooserListsOneFolder)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
