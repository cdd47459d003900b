#include "resources/EmbeddedSkin.h"

#include <benchmark/benchmark.h>

// Loading the built-in skin as the program does at start-up: the layout parsed
// and checked, every image opened as far as its header (its pixels are
// decoded when it is first drawn, which this does not time) and every
// typeface read. Beside it, the reference: inflating the same archive's
// entries alone, which the loader does for every entry.
namespace
{
// The framework's message manager, which the image cache's timer needs.
struct Framework
{
    juce::ScopedJuceInitialiser_GUI initialiser;
};

void BM_SkinLoad_LayoutImagesAndTypefaces (benchmark::State& state)
{
    Framework framework;
    for (auto _ : state)
    {
        SkinManager skin;
        const auto result = EmbeddedSkin::load (skin);
        if (result.failed())
            state.SkipWithError (result.getErrorMessage().toRawUTF8());
        benchmark::DoNotOptimize (skin.getSkinRoot());
    }
}

void BM_SkinLoad_InflateEntriesOnly (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto archive = EmbeddedSkin::openArchive();
        size_t bytes = 0;
        for (int i = 0; i < archive->getNumEntries(); ++i)
        {
            std::unique_ptr<juce::InputStream> entry (archive->createStreamForEntry (i));
            juce::MemoryBlock data;
            entry->readIntoMemoryBlock (data);
            bytes += data.getSize();
        }
        benchmark::DoNotOptimize (bytes);
    }
}
} // namespace

BENCHMARK (BM_SkinLoad_LayoutImagesAndTypefaces)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SkinLoad_InflateEntriesOnly)->Unit (benchmark::kMillisecond);
