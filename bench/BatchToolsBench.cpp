#include "../tests/ir/core/SyxTestImages.h"
#include "bench/BenchRuns.h"
#include "bench/Median.h"
#include "ir/core/BlockScrambler.h"
#include "ir/core/FileData.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRConditioner.h"
#include "ir/core/IrFile.h"
#include "ir/core/ReferenceCompensator.h"
#include "tools/batch/BatchCompensationThread.h"
#include "tools/batch/BatchPaths.h"
#include "tools/batch/CopyFilenameToIRNameThread.h"
#include "tools/batch/IR2RawDataThread.h"
#include "tools/batch/IR2SyxThread.h"
#include "tools/batch/IRPhaseInvertThread.h"
#include "tools/batch/RawSyx2IRThread.h"
#include "tools/batch/ScientificFormat.h"
#include "tools/batch/Wav2SyxThread.h"

#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <map>
#include <optional>

// Each batch converter over 1,000 files, warm, beside its floor: the source
// folder searched for the tool's pattern the plain way (a run searches its
// source itself, so its time counts from before the search), then the same
// files loaded one after another by the landed loader, each followed by
// plain writes of as many files of as many bytes as the converter wrote for
// it. The reference
// compensation tool's floor also divides each IR by the reference's spectrum,
// as that division is the tool's task and no converter could skip it; for
// the same reason a floor scrambles the samples of each `.ir` file it
// writes, as that format stores them. A
// converter should stay within twice its floor ("floor_ms", "ratio"). The converters
// write through the atomic writer, which syncs a file and its folder only
// when the file replaces another (the renaming tool's, which works in
// place); a second floor writes through the writer too, over files already
// there where the tool's were ("writer_floor_ms", "writer_ratio"), so the
// converter's own work shows apart from what the disk takes to sync. The
// tool and its floors take turns several times, and the medians of the
// turns' times and ratios are reported, so a spell of load on the machine
// weighs on one turn, not on the figure. The longest time
// between two moves of the bar ("longest_step_ms") must stay below the
// dialog's 500 ms poll. A stop is timed from the call to the thread's end
// while a run is on: Cancel within 100 ms, closing (deleting the worker, as a
// closing dialog does) within 200 ms, and no partial or temporary file may be
// left behind.
namespace
{
using Clock = std::chrono::steady_clock;

constexpr int numFiles = 1000;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

juce::File benchFolder (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tavrin-bench-batch-" + name + "-" + juce::Uuid().toString());
}

// The inputs of one kind, written once and removed at exit.
class SourceFiles
{
public:
    using Writer = void (*) (const juce::File& file, int index);

    SourceFiles (const juce::String& kind, const juce::String& extension, Writer write) : root (benchFolder (kind))
    {
        // Ten sub-folders, so the outputs mirror a tree.
        for (int i = 0; i < numFiles; ++i)
        {
            const auto file = root.getChildFile ("f" + juce::String (i % 10)).getChildFile ("ir " + juce::String (i) + extension);
            file.getParentDirectory().createDirectory();
            write (file, i);
        }
    }

    ~SourceFiles() { root.deleteRecursively(); }

    const juce::File root;
};

std::vector<float> decayingNoise (int length, juce::Random& random)
{
    std::vector<float> samples ((size_t) length);
    for (int i = 0; i < length; ++i)
        samples[(size_t) i] = (float) (std::exp (-i / 900.0) * (random.nextFloat() * 2.0f - 1.0f) * 0.5f);
    return samples;
}

// Mono, 44.1 kHz, 24 bits, 200 ms: resampled on the way in.
void writeWav (const juce::File& file, int index)
{
    juce::Random random (index);
    const auto samples = decayingNoise (8820, random);
    const float* channels[] = { samples.data() };
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (file.createOutputStream().release(), 44100.0, 1, 24, {}, 0));
    if (writer != nullptr)
        writer->writeFromFloatArrays (channels, 1, (int) samples.size());
}

void writeIr (const juce::File& file, int index)
{
    auto samples = syxtest::decayingTone (irFileSampleCount, 500.0 + index);
    writeIrFile (file.getFullPathName(), file.getFileNameWithoutExtension(), samples.data(), false);
}

void writeRawDump (const juce::File& file, int)
{
    const auto dump = syxtest::rawDump (syxtest::rawSamples(), 7);
    file.replaceWithData (dump.getData(), dump.getSize());
}

void writeCabImage (const juce::File& file, int index)
{
    const auto image = syxtest::cabImage ("old name", syxtest::decayingTone (2040, 500.0 + index), 7);
    file.replaceWithData (image.getData(), image.getSize());
}

const juce::File& sourceOf (const juce::String& kind)
{
    static std::map<juce::String, std::unique_ptr<SourceFiles>> made;
    static const std::map<juce::String, std::pair<const char*, SourceFiles::Writer>> writers {
        { "wav", { ".wav", writeWav } },
        { "ir", { ".ir", writeIr } },
        { "raw", { ".syx", writeRawDump } },
        { "cab", { ".syx", writeCabImage } },
    };
    auto& files = made[kind];
    if (files == nullptr)
    {
        const auto& [extension, write] = writers.at (kind);
        files = std::make_unique<SourceFiles> (kind, extension, write);
    }
    return files->root;
}

// The compensation tool's reference: a short room-like decay.
const juce::File& referenceIR()
{
    static const struct Reference
    {
        Reference() : folder (benchFolder ("reference")), file (folder.getChildFile ("reference.wav"))
        {
            folder.createDirectory();
            writeWav (file, 12345);
        }
        ~Reference() { folder.deleteRecursively(); }
        juce::File folder, file;
    } reference;
    return reference.file;
}

struct Tool
{
    const char* name;
    const char* kind;
    const char* pattern;
    std::unique_ptr<BatchWorker> (*make) (BatchJob, BatchReport&);

    // The renaming tool rewrites its sources where they are.
    bool worksInPlace() const { return juce::String (kind) == "cab"; }
    bool compensates() const { return make == makeBatchWorker<BatchCompensationThread>; }
};

const Tool tools[] = {
    { "Wav2Syx", "wav", "*.wav", makeBatchWorker<Wav2SyxThread> },
    { "IR2Syx", "ir", "*.ir", makeBatchWorker<IR2SyxThread> },
    { "RawSyx2IR", "raw", "*.syx", makeBatchWorker<RawSyx2IRThread> },
    { "IR2RawData", "ir", "*.ir", makeBatchWorker<IR2RawDataThread> },
    { "IRPhaseInvert", "ir", "*.ir", makeBatchWorker<IRPhaseInvertThread> },
    { "CopyFilenameToIRName", "cab", "*.syx;*.ir", makeBatchWorker<CopyFilenameToIRNameThread> },
    { "BatchCompensation", "wav", "*.syx;*.wav;*.ir", makeBatchWorker<BatchCompensationThread> },
};

// What the run reports, timed: the bar's moves and the files written. The
// worker calls it on its thread; it is read once the thread has ended,
// except the count of moves, which the stop benchmark watches.
class TimedReport : public BatchReport
{
public:
    // A run repeated into one destination writes over its own earlier files.
    ExistingFilesChoice existingFilesFound (int) override { return ExistingFilesChoice::replace; }

    void progressed (double value) override
    {
        if (value <= 0.0)
            return;
        const auto now = Clock::now();
        longestStep = std::max (longestStep, std::chrono::duration<double> (now - lastMove).count());
        lastMove = now;
        ++moves;
    }

    void itemWritten (const juce::File& output) override { written.add (output); }
    void ended (const BatchOutcome& outcome) override
    {
        converted = outcome.converted;
        failures = outcome.problems.size() + (outcome.stoppedEarly() ? 1 : 0);
    }

    Clock::time_point lastMove = Clock::now();
    double longestStep = 0.0;
    std::atomic<int> moves { 0 };
    juce::Array<juce::File> written;
    int failures = 0;
    int converted = -1;
};

// A run of tool writing below a fresh destination, with its log in a folder
// of its own. Removes what it wrote when it goes.
class Run
{
public:
    explicit Run (const Tool& toolToRun) : tool (toolToRun), dest (benchFolder ("dest"))
    {
        BatchJob job;
        job.sourceFolder = sourceOf (tool.kind);
        job.searchPattern = tool.pattern;
        job.destFolder = tool.worksInPlace() ? job.sourceFolder : dest;
        job.logFolder = dest.getChildFile ("desktop");
        job.referenceIR = referenceIR();
        worker = tool.make (std::move (job), report);
    }

    ~Run()
    {
        worker.reset();
        dest.deleteRecursively();
    }

    const Tool& tool;
    const juce::File dest;
    TimedReport report;
    std::unique_ptr<BatchWorker> worker;
};

// How a floor writes its files: plainly, or through the atomic writer as
// new files or over files already there.
enum class FloorWrite
{
    plain,
    writer,
    writerReplacing
};

// The compensation tool's own work on a loaded IR: its channel divided by the
// reference's spectrum and brought to unit energy.
class Compensation
{
public:
    Compensation()
    {
        std::vector<double> referenceSamples ((size_t) IRGeometry::bufferLength);
        loaded = loadReferenceSpectrum (referenceIR().getFullPathName(), referenceSamples.data(), referenceRe.data(), referenceIm.data());
    }

    bool isLoaded() const { return loaded; }

    void apply (const IRRecord& record)
    {
        record.left.copyTo (samples.data(), IRGeometry::bufferLength);
        compensator.compensateWithReference (samples.data(), referenceRe.data(), referenceIm.data());
        normaliseEnergy (samples.data(), IRGeometry::bufferLength);
        benchmark::DoNotOptimize (samples.data());
    }

private:
    std::vector<double> referenceRe = std::vector<double> ((size_t) IRGeometry::bufferLength);
    std::vector<double> referenceIm = std::vector<double> ((size_t) IRGeometry::bufferLength);
    std::vector<double> samples = std::vector<double> ((size_t) IRGeometry::bufferLength);
    ReferenceCompensator compensator;
    bool loaded = false;
};

// A file a run wrote: its size, and whether it is an `.ir` file, whose
// samples the format scrambles: no converter writing one can skip that.
struct Output
{
    juce::int64 size = 0;
    bool irFile = false;
};

// The files a run wrote for each input, in the inputs' order.
using OutputSizes = std::vector<std::vector<Output>>;

juce::int64 largestOutput (const OutputSizes& sizes)
{
    juce::int64 largest = 0;
    for (const auto& files : sizes)
        for (const auto& file : files)
            largest = std::max (largest, file.size);
    return largest;
}

// The bytes a floor writes for one output: for an `.ir` file the plain
// bytes with their sample words scrambled, as the format stores them.
const void* floorBytes (const Output& output, const juce::MemoryBlock& plain, juce::MemoryBlock& image)
{
    if (! output.irFile || output.size < irFileBytes)
        return plain.getData();
    image.copyFrom (plain.getData(), 0, (size_t) irFileBytes);
    scrambleIrSamples (static_cast<juce::uint8*> (image.getData()) + 4 * irFileFirstSampleWord);
    return image.getData();
}

// The floor of a run: the tool's source searched for its pattern, then each
// file loaded by the loader on this thread (and compensated, given a
// compensation), then as many files of as many bytes as the run wrote for it
// written as write says, an `.ir` file's samples scrambled first. The bytes
// are not zeros, so that writing them reads memory as a converter's text does.
double timeFloor (const Tool& tool, const juce::Array<juce::File>& sources, const OutputSizes& sizes, FloorWrite write, Compensation* compensation)
{
    const auto folder = benchFolder ("floor");
    folder.createDirectory();
    juce::MemoryBlock bytes ((size_t) largestOutput (sizes)), image ((size_t) irFileBytes);
    bytes.fillWith ('7');
    const auto outputOf = [&folder] (int index, size_t file)
    { return folder.getChildFile ("out" + juce::String (index) + "-" + juce::String ((int) file)); };
    if (write == FloorWrite::writerReplacing)
        for (int i = 0; i < sources.size(); ++i)
            for (size_t file = 0; file < sizes[(size_t) i].size(); ++file)
                outputOf (i, file).replaceWithText ("old");

    const auto start = Clock::now();
    const auto found = sourceOf (tool.kind).findChildFiles (juce::File::findFiles, true, tool.pattern);
    benchmark::DoNotOptimize (found.getFirst());
    IRBatchLoader loader;
    juce::StringArray paths;
    for (const auto& source : sources)
        paths.add (source.getFullPathName());
    loader.setFileList (paths);
    IRRecord record;
    for (int i = 0; (size_t) i < sizes.size() && loader.loadNextFile (record); ++i)
    {
        if (compensation != nullptr)
            compensation->apply (record);
        const auto& files = sizes[(size_t) i];
        for (size_t file = 0; file < files.size(); ++file)
        {
            if (write == FloorWrite::plain)
                outputOf (i, file).replaceWithData (floorBytes (files[file], bytes, image), (size_t) files[file].size);
            else
                replaceFileContents (outputOf (i, file), floorBytes (files[file], bytes, image), (size_t) files[file].size);
        }
    }
    const auto seconds = secondsSince (start);

    folder.deleteRecursively();
    return seconds;
}

// Written bytes spread over the inputs in their order, one entry per input.
OutputSizes outputsPerInput (const TimedReport& report, int inputs)
{
    OutputSizes sizes ((size_t) inputs);
    for (int i = 0; i < report.written.size(); ++i)
    {
        const auto& file = report.written.getReference (i);
        sizes[(size_t) (i * inputs / juce::jmax (1, report.written.size()))].push_back ({ file.getSize(), file.hasFileExtension (".ir") });
    }
    return sizes;
}

// One turn: the tool's run, then its two floors over the same files.
struct Turn
{
    double toolSeconds = 0.0, floorSeconds = 0.0, writerFloorSeconds = 0.0, longestStep = 0.0;
};

// Empty when the run converted nothing or reported a failure.
std::optional<Turn> takeTurn (const Tool& tool, Compensation* compensation)
{
    Turn turn;
    OutputSizes sizes;
    {
        Run run (tool);
        const auto start = Clock::now();
        run.report.lastMove = start;
        run.worker->startThread();
        run.worker->waitForThreadToExit (-1);
        turn.toolSeconds = secondsSince (start);
        if (run.report.converted <= 0 || run.report.failures > 0)
            return std::nullopt;
        turn.longestStep = run.report.longestStep;
        sizes = outputsPerInput (run.report, numFiles);
    }
    const auto sources = *BatchPaths::findFiles (sourceOf (tool.kind), tool.pattern);
    turn.floorSeconds = timeFloor (tool, sources, sizes, FloorWrite::plain, compensation);
    turn.writerFloorSeconds = timeFloor (tool, sources, sizes, tool.worksInPlace() ? FloorWrite::writerReplacing : FloorWrite::writer, compensation);
    return turn;
}

const int turnsPerIteration = BenchRuns::times (4);

void BM_BatchTool (benchmark::State& state)
{
    const auto& tool = tools[state.range (0)];
    state.SetLabel (tool.name);
    Compensation compensation;
    if (tool.compensates() && ! compensation.isLoaded())
        return state.SkipWithError ("the reference IR did not load");

    std::vector<double> floors, ratios, writerFloors, writerRatios;
    double longestStep = 0.0;
    for (auto _ : state)
    {
        double toolSeconds = 0.0;
        for (int i = 0; i < turnsPerIteration; ++i)
        {
            const auto turn = takeTurn (tool, tool.compensates() ? &compensation : nullptr);
            if (! turn)
                return state.SkipWithError ("the run converted nothing or reported a failure");
            toolSeconds += turn->toolSeconds;
            floors.push_back (turn->floorSeconds);
            ratios.push_back (turn->toolSeconds / turn->floorSeconds);
            writerFloors.push_back (turn->writerFloorSeconds);
            writerRatios.push_back (turn->toolSeconds / turn->writerFloorSeconds);
            longestStep = std::max (longestStep, turn->longestStep);
        }
        state.SetIterationTime (toolSeconds / turnsPerIteration);
    }

    state.counters["floor_ms"] = median (floors) * 1000.0;
    state.counters["ratio"] = median (ratios);
    state.counters["writer_floor_ms"] = median (writerFloors) * 1000.0;
    state.counters["writer_ratio"] = median (writerRatios);
    state.counters["longest_step_ms"] = longestStep * 1000.0;
}
BENCHMARK (BM_BatchTool)->DenseRange (0, (int) std::size (tools) - 1)->Iterations (1)->Unit (benchmark::kMillisecond)->UseManualTime();

// Every file below the destination is one the run reported whole: nothing
// half written, no temporary sibling left.
bool leftOnlyWholeOutputs (const Run& run)
{
    if (run.tool.worksInPlace())
        return true; // in place: checked by the tool's tests
    for (const auto& file : run.dest.findChildFiles (juce::File::findFiles, true, "*"))
        if (! file.isAChildOf (run.dest.getChildFile ("desktop")) && ! run.report.written.contains (file))
            return false;
    return true;
}

// range(1): 0 Cancel (the run's flag cleared, then waited for), 1 closing
// (the worker deleted, as the closing dialog deletes it).
void BM_BatchToolStop (benchmark::State& state)
{
    const auto& tool = tools[state.range (0)];
    const auto closing = state.range (1) == 1;
    state.SetLabel ((juce::String (tool.name) + (closing ? " close" : " cancel")).toStdString());
    double longest = 0.0;

    for (auto _ : state)
    {
        Run run (tool);
        run.worker->startThread();
        // A moment into the run, with a file in work.
        while (run.report.moves < 5 && run.worker->isThreadRunning())
            juce::Thread::sleep (1);

        const auto start = Clock::now();
        if (closing)
            run.worker.reset();
        else
        {
            run.worker->cancel();
            run.worker->waitForThreadToExit (-1);
        }
        const auto seconds = secondsSince (start);
        state.SetIterationTime (seconds);
        longest = std::max (longest, seconds);

        if (! leftOnlyWholeOutputs (run))
        {
            state.SkipWithError ("a partial or temporary file was left");
            break;
        }
    }
    state.counters["longest_ms"] = longest * 1000.0;
}
BENCHMARK (BM_BatchToolStop)->ArgsProduct ({ benchmark::CreateDenseRange (0, (int) std::size (tools) - 1, 1), { 0, 1 } })->Iterations (BenchRuns::times (10))->Unit (benchmark::kMillisecond)->UseManualTime();

// The raw data lists' "%e" text for an IR's kept samples: range(0) 0 the
// library's scientific form, 1 our formatter, which writes the same bytes.
void BM_ScientificFormat (benchmark::State& state)
{
    const auto library = state.range (0) == 0;
    state.SetLabel (library ? "std::to_chars" : "formatScientific");
    const auto samples = syxtest::decayingTone (irFileSampleCount, 500.0);
    char text[longestScientific];
    for (auto _ : state)
        for (const auto sample : samples)
        {
            const auto end = library ? std::to_chars (text, text + longestScientific, sample, std::chars_format::scientific, 6).ptr
                                     : formatScientific (text, sample);
            benchmark::DoNotOptimize (end);
        }
    state.SetItemsProcessed (state.iterations() * (int64_t) samples.size());
}
BENCHMARK (BM_ScientificFormat)->DenseRange (0, 1);
} // namespace
