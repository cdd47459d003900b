#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRSyxImage.h"

#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

// Loading IRs end to end into records: 1,000 WAV files of mixed rates and
// depths, and 1,000 device .syx images of mixed models. Beside each, the
// reference: reading the same files' bytes alone, which no loader can beat.
namespace
{
constexpr int numFiles = 1000;

// The files of one kind, written once into a temporary folder and removed at exit.
class BenchFiles
{
public:
    explicit BenchFiles (const juce::String& kind)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tavrin-bench-" + kind + "-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~BenchFiles() { folder.deleteRecursively(); }

    juce::File next (const juce::String& extension)
    {
        auto file = folder.getChildFile ("ir" + juce::String (paths.size()) + extension);
        paths.add (file.getFullPathName());
        return file;
    }

    juce::StringArray paths;

private:
    juce::File folder;
};

std::vector<float> decayingNoise (int length, juce::Random& random)
{
    std::vector<float> samples ((size_t) length);

    for (int i = 0; i < length; ++i)
        samples[(size_t) i] = (float) (std::exp (-i / 2000.0) * (random.nextFloat() * 2.0f - 1.0f) * 0.5f);

    return samples;
}

// 44.1, 48, 88.2 and 96 kHz at 16, 24 and 32 bits (32 as float), each IR
// 170 ms long at its own rate.
BenchFiles& wavFiles()
{
    static BenchFiles files = [] {
        BenchFiles made ("wav");
        const double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0 };
        const int depths[] = { 16, 24, 32 };
        juce::WavAudioFormat format;
        juce::Random random (7);

        for (int i = 0; i < numFiles; ++i)
        {
            const auto rate = rates[i % 4];
            const auto samples = decayingNoise ((int) (rate * 0.17), random);
            const float* channels[] = { samples.data() };
            std::unique_ptr<juce::OutputStream> stream (made.next (".wav").createOutputStream().release());
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 1, depths[(i / 4) % 3], {}, 0));

            if (writer != nullptr)
            {
                stream.release();
                writer->writeFromFloatArrays (channels, 1, (int) samples.size());
            }
        }

        return made;
    }();

    return files;
}

// Models 3, 7 and 16, each image its own IR.
BenchFiles& syxFiles()
{
    static BenchFiles files = [] {
        BenchFiles made ("syx");
        const int models[] = { 3, 7, 16 };
        juce::Random random (11);

        for (int i = 0; i < numFiles; ++i)
        {
            const auto floats = decayingNoise (IRDataBlock::numWords, random);
            const std::vector<double> samples (floats.begin(), floats.end());
            IRDataBlock block;
            packIRBlock (samples.data(), "Bench " + juce::String (i), &block);

            juce::MemoryBlock image;
            buildCabIRImage (block, 127, (juce::uint8) models[i % 3], image);
            made.next (".syx").replaceWithData (image.getData(), image.getSize());
        }

        return made;
    }();

    return files;
}

void loadAll (benchmark::State& state, BenchFiles& files)
{
    IRBatchLoader loader;

    for (auto _ : state)
    {
        loader.setFileList (files.paths);
        loader.loadAllFiles();

        juce::Array<IRRecord*> records;
        loader.getRecords (records);

        for (auto* record : records)
            if (! record->ok)
                state.SkipWithError ("a file failed to load");

        benchmark::DoNotOptimize (records.getFirst()->left.data());
    }

    state.SetItemsProcessed (state.iterations() * files.paths.size());
}

void readBytes (benchmark::State& state, BenchFiles& files)
{
    for (auto _ : state)
    {
        for (auto& path : files.paths)
        {
            juce::MemoryBlock data;
            juce::File (path).loadFileAsData (data);
            benchmark::DoNotOptimize (data.getData());
        }
    }

    state.SetItemsProcessed (state.iterations() * files.paths.size());
}

void BM_LoadWavIRs (benchmark::State& state) { loadAll (state, wavFiles()); }
void BM_ReadWavFileBytes (benchmark::State& state) { readBytes (state, wavFiles()); }
void BM_LoadSyxIRs (benchmark::State& state) { loadAll (state, syxFiles()); }
void BM_ReadSyxFileBytes (benchmark::State& state) { readBytes (state, syxFiles()); }
} // namespace

BENCHMARK (BM_LoadWavIRs)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadWavFileBytes)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadSyxIRs)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadSyxFileBytes)->Unit (benchmark::kMillisecond);
