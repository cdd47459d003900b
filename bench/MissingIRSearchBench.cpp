#include "app/ground/AppPreferences.h"
#include "tools/searchpaths/IRSearchThread.h"

#include <benchmark/benchmark.h>

#include <chrono>

// The missing-IR search over a search folder of 10,000 files in 200
// subfolders, warm, for a session whose nine IRs are all missing and none is
// there (so each entry walks the whole tree). Beside it the floor: nine bare
// walks of the same tree. The search should stay within twice the floor. A
// cancel is timed from the stop to the thread's end, a moment into a walk.
namespace
{
constexpr int folderCount = 200;
constexpr int fileCount = 10000;

class SearchTree
{
public:
    SearchTree() : root (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tavrin-bench-search-" + juce::Uuid().toString()))
    {
        for (int i = 0; i < fileCount; ++i)
        {
            const auto folder = root.getChildFile ("f" + juce::String (i % folderCount));
            folder.createDirectory();
            folder.getChildFile ("ir " + juce::String (i) + ".syx").create();
        }
    }

    ~SearchTree() { root.deleteRecursively(); }

    juce::File root;
};

SearchTree& tree()
{
    static SearchTree made;
    return made;
}

juce::StringArray missingSession()
{
    juce::StringArray paths;
    for (int i = 0; i < IRSearchThread::numEntries; ++i)
        paths.add ("/moved/away/missing " + juce::String (i) + ".syx");
    return paths;
}

void BM_MissingIRSearch (benchmark::State& state)
{
    AppPreferences preferences;
    preferences.irSearchPaths = tree().root.getFullPathName();
    for (auto _ : state)
    {
        auto paths = missingSession();
        IRSearchThread search (paths, preferences);
        search.startSearch();
        search.waitForEnd (-1);
    }
}
BENCHMARK (BM_MissingIRSearch)->Unit (benchmark::kMillisecond)->UseRealTime();

// Nine walks of the tree, looking at nothing but the names.
void BM_MissingIRSearchFloor (benchmark::State& state)
{
    int files = 0;
    for (auto _ : state)
        for (int entry = 0; entry < IRSearchThread::numEntries; ++entry)
            for (const auto& found : juce::RangedDirectoryIterator (tree().root, true, "*", juce::File::findFiles))
                files += found.getFile().getFileName().isNotEmpty() ? 1 : 0;
    benchmark::DoNotOptimize (files);
}
BENCHMARK (BM_MissingIRSearchFloor)->Unit (benchmark::kMillisecond)->UseRealTime();

// From the stop to the end of the thread, a moment after the search started.
void BM_MissingIRSearchCancel (benchmark::State& state)
{
    AppPreferences preferences;
    preferences.irSearchPaths = tree().root.getFullPathName();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto paths = missingSession();
        IRSearchThread search (paths, preferences);
        search.startSearch();
        juce::Thread::sleep (5);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        search.stop();
        search.waitForEnd (-1);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK (BM_MissingIRSearchCancel)->Unit (benchmark::kMillisecond)->UseManualTime();
} // namespace
