#include "bench/BenchRuns.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/Resampler.h"

#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

// Loading IRs end to end into records: 1,000 WAV files of mixed rates and
// depths, and 1,000 device .syx images of mixed models, each cold (the first
// load in a process) and warm, with repetitions, on all cores as the loader
// runs and on one. Beside each, the floors: reading the same files' bytes
// alone on all cores and keeping them, which no loader can beat, and for the WAV files a general-purpose
// audio file library reading their samples, alone and followed by our
// resampler with the resampled channels kept as records keep them, on one
// thread and on all cores: the same work the loader does, done the plain way. The cold runs report the process's peak memory, and a
// batch of 10,000 WAV records (the 1,000 files listed ten times) shows what a
// large collection holds at once.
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
    static BenchFiles files = []
    {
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
    static BenchFiles files = []
    {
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

// The WAV files listed ten times over: 10,000 records in one batch.
const juce::StringArray& wavPaths10k()
{
    static const juce::StringArray paths = []
    {
        juce::StringArray repeated;
        for (int i = 0; i < 10; ++i)
            repeated.addArray (wavFiles().paths);
        return repeated;
    }();
    return paths;
}

const juce::StringArray& wavPaths() { return wavFiles().paths; }
const juce::StringArray& syxPaths() { return syxFiles().paths; }

// Asked when first needed: the framework's own statics are not made yet
// while this file's are.
int allCores()
{
    static const int cores = juce::SystemStats::getNumCpus();
    return cores;
}

// Loads every file into records once on the given threads; false when one
// failed.
bool loadAllOn (const juce::StringArray& paths, int threads)
{
    IRBatchLoader loader;
    loader.setThreadCount (threads);
    loader.setFileList (paths);
    loader.loadAllFiles();

    juce::Array<IRRecord*> records;
    loader.getRecords (records);
    bool allOk = records.size() == paths.size();
    for (auto* record : records)
        allOk = allOk && record->ok;

    benchmark::DoNotOptimize (records.getFirst());
    return allOk;
}

bool loadAll (const juce::StringArray& paths) { return loadAllOn (paths, allCores()); }
bool loadAllOnOneThread (const juce::StringArray& paths) { return loadAllOn (paths, 1); }

// Runs work for every index of paths on the given threads, each taking the
// next index not yet taken, as the loader does; false when one call failed.
bool shareOut (const juce::StringArray& paths, int threads, const std::function<bool (int)>& work)
{
    std::atomic<int> next { 0 };
    std::atomic<bool> allOk { true };
    const auto takeFiles = [&]
    {
        for (auto i = next++; i < paths.size(); i = next++)
            if (! work (i))
                allOk = false;
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back (takeFiles);
    takeFiles();
    for (auto& helper : helpers)
        helper.join();
    return allOk;
}

// The bytes of every file, read on all cores as the loader reads them and
// kept, as records are kept, until the batch is done.
bool readBytes (const juce::StringArray& paths)
{
    std::vector<juce::MemoryBlock> kept ((size_t) paths.size());
    return shareOut (paths, allCores(), [&paths, &kept] (int i)
                     {
                         auto& data = kept[(size_t) i];
                         const auto ok = juce::File (paths[i]).loadFileAsData (data);
                         benchmark::DoNotOptimize (data.getData());
                         return ok; });
}

// The general-purpose audio file library's read of every sample of one file
// as interleaved doubles.
bool readInterleaved (const juce::String& path, SF_INFO& info, std::vector<double>& samples)
{
    info = {};
    auto* file = sf_open (path.toRawUTF8(), SFM_READ, &info);
    if (file == nullptr)
        return false;
    samples.resize ((size_t) (info.frames * info.channels));
    const auto read = sf_readf_double (file, samples.data(), info.frames);
    sf_close (file);
    return read == info.frames;
}

bool readWithLibsndfile (const juce::StringArray& paths)
{
    for (auto& path : paths)
    {
        SF_INFO info;
        std::vector<double> samples;
        if (! readInterleaved (path, info, samples))
            return false;
        benchmark::DoNotOptimize (samples.data());
    }
    return true;
}

// The library's read of one file followed by our resampler: each channel
// brought to the 8192 samples at 48 kHz a record keeps, and kept, as the
// records are, until the batch is done.
using KeptChannels = std::vector<std::vector<double>>;

bool readAndResample (const juce::String& path, IRResampler& resampler, KeptChannels& kept)
{
    SF_INFO info;
    std::vector<double> interleaved;
    if (! readInterleaved (path, info, interleaved))
        return false;

    constexpr int keptSamples = IRGeometry::keptSamples;
    std::vector<double> channel ((size_t) info.frames);
    for (int c = 0; c < info.channels; ++c)
    {
        for (sf_count_t i = 0; i < info.frames; ++i)
            channel[(size_t) i] = interleaved[(size_t) (i * info.channels + c)];
        auto& resampled = kept.emplace_back ((size_t) keptSamples, 0.0);
        if (info.samplerate == (int) targetSampleRate)
            std::copy_n (channel.begin(), std::min<sf_count_t> (info.frames, keptSamples), resampled.begin());
        else
            resampler.resample (channel.data(), (int) info.frames, info.samplerate, resampled.data(), keptSamples);
        benchmark::DoNotOptimize (resampled.data());
    }
    return true;
}

// Every file read and resampled on the given threads, each with its own
// resampler, each taking the next file not yet taken, as the loader does.
bool readAndResampleOn (const juce::StringArray& paths, int threads)
{
    std::atomic<int> next { 0 };
    std::atomic<bool> allOk { true };
    std::vector<KeptChannels> keptByThread ((size_t) threads);
    const auto work = [&] (KeptChannels& kept)
    {
        IRResampler resampler;
        for (auto i = next++; i < paths.size(); i = next++)
            if (! readAndResample (paths[i], resampler, kept))
                allOk = false;
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back (work, std::ref (keptByThread[(size_t) t]));
    work (keptByThread[0]);
    for (auto& helper : helpers)
        helper.join();
    return allOk;
}

bool readAndResampleOnAllCores (const juce::StringArray& paths) { return readAndResampleOn (paths, allCores()); }
bool readAndResampleOnOneThread (const juce::StringArray& paths) { return readAndResampleOn (paths, 1); }

using Work = bool (*) (const juce::StringArray&);
using Files = const juce::StringArray& (*) ();

// The process's resident memory in MiB: its peak so far, or its present size.
double residentMiB (const char* field)
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith (field))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / 1024.0;
    return 0.0;
}

// What a cold child reports: its time, its resident memory before the work,
// and its peak resident memory once the work is done.
struct ColdResult
{
    double seconds = -1.0;
    double startMiB = 0.0;
    double peakMiB = 0.0;
};

// Cold: each iteration runs the work once in a freshly forked child, the first
// time anything is loaded in that process, so every page it fills is touched
// for the first time. The parent loads nothing itself before forking. The
// counters give the child's peak resident memory (PeakRSS, what the work
// left the process at, its inherited pages included) and how far the work
// raised it (RSSGrowth), in MiB, the largest over the repetitions' runs.
void cold (benchmark::State& state, Files filesToUse, Work work)
{
    auto& files = filesToUse();
    double peak = 0.0, growth = 0.0;
    for (auto _ : state)
    {
        int channel[2];
        if (pipe (channel) != 0)
        {
            state.SkipWithError ("no pipe");
            break;
        }
        const auto child = fork();
        if (child == 0)
        {
            ColdResult result;
            result.startMiB = residentMiB ("VmRSS");
            const auto start = std::chrono::steady_clock::now();
            const bool ok = work (files);
            result.seconds = ok ? std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() : -1.0;
            result.peakMiB = residentMiB ("VmHWM");
            const auto written = write (channel[1], &result, sizeof (result));
            _exit (written == sizeof (result) ? 0 : 1);
        }
        close (channel[1]);
        ColdResult result;
        const auto got = read (channel[0], &result, sizeof (result));
        close (channel[0]);
        int status = 0;
        waitpid (child, &status, 0);
        if (got != sizeof (result) || result.seconds < 0.0)
        {
            state.SkipWithError ("the cold run failed");
            break;
        }
        state.SetIterationTime (result.seconds);
        peak = std::max (peak, result.peakMiB);
        growth = std::max (growth, result.peakMiB - result.startMiB);
    }
    state.SetItemsProcessed (state.iterations() * files.size());
    state.counters["PeakRSS_MiB"] = peak;
    state.counters["RSSGrowth_MiB"] = growth;
}

// Warm: once untimed, then timed again and again in this process.
void warm (benchmark::State& state, Files filesToUse, Work work)
{
    auto& files = filesToUse();
    if (! work (files))
        state.SkipWithError ("a file failed to load");
    for (auto _ : state)
        if (! work (files))
            state.SkipWithError ("a file failed to load");
    state.SetItemsProcessed (state.iterations() * files.size());
}
} // namespace

// The cold runs come first, before this process has loaded anything.
BENCHMARK_CAPTURE (cold, LoadWavIRs, wavPaths, loadAll)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (cold, LibsndfileReadResampleWavAllCores, wavPaths, readAndResampleOnAllCores)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (cold, LoadWavIRsOneThread, wavPaths, loadAllOnOneThread)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (cold, LibsndfileReadResampleWavOneThread, wavPaths, readAndResampleOnOneThread)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (cold, LibsndfileReadWav, wavPaths, readWithLibsndfile)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (cold, ReadWavBytes, wavPaths, readBytes)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (cold, LoadWavIRs10k, wavPaths10k, loadAll)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (3))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (cold, LoadSyxIRs, syxPaths, loadAll)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (cold, LoadSyxIRsOneThread, syxPaths, loadAllOnOneThread)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (cold, ReadSyxBytes, syxPaths, readBytes)->UseManualTime()->Iterations (1)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (warm, LoadWavIRs, wavPaths, loadAll)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (warm, LibsndfileReadResampleWavAllCores, wavPaths, readAndResampleOnAllCores)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (warm, LoadWavIRsOneThread, wavPaths, loadAllOnOneThread)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (warm, LibsndfileReadResampleWavOneThread, wavPaths, readAndResampleOnOneThread)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (warm, LibsndfileReadWav, wavPaths, readWithLibsndfile)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (warm, ReadWavBytes, wavPaths, readBytes)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (warm, LoadSyxIRs, syxPaths, loadAll)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (warm, ReadSyxBytes, syxPaths, readBytes)->Repetitions (BenchRuns::times (5))->Unit (benchmark::kMillisecond);
