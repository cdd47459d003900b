/*
 * Lays out a source folder, runs one batch tool over it and compares the destination with what the
 * case expects. A Case names a Tool and its Sources; runCase has writeSource create them, builds
 * the worker through the tool's function pointer and runs it to its end. The files found on disk
 * are then held against the case, and the counts against what the worker told the RecordingReport.
 */
#pragma once

#include "BatchTestSupport.h"

#include "../../ir/core/SyxTestImages.h"
#include "ir/core/IrFile.h"
#include "tools/batch/IR2RawDataThread.h"
#include "tools/batch/IR2SyxThread.h"
#include "tools/batch/IRPhaseInvertThread.h"
#include "tools/batch/RawSyx2IRThread.h"
#include "tools/batch/Wav2SyxThread.h"

#include <set>

// The tools that name outputs after their inputs, the sources they take, and
// a run of one over its sources with the outputs it must leave.
namespace outputnames
{
struct Source
{
    juce::String name;
    enum
    {
        ir,
        monoWav,
        stereoWav,
        rawDump,
    } kind;
};

// Written straight into the file: a temporary beside a name of the longest
// length would have a longer one.
inline void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // The stream neither creates a missing parent folder nor empties a file that exists, but
    // appends to it, so the folder must be there and the name new.
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk() && stream.write (bytes.getData(), bytes.getSize())) << file.getFullPathName();
}

inline void writeSource (const TestFolder& folder, const Source& source)
{
    const auto path = "source/" + source.name;
    const auto tone = decay (2400, 300.0);
    switch (source.kind)
    {
        case Source::ir:
        {
            const std::vector<float> samples (irFileSampleCount, 0.25f);
            writeBytes (folder.file (path), makeIrFileImage ("cab", samples.data(), false));
            break;
        }
        case Source::monoWav:
            folder.writeWav (path, { tone }, 48000, 24);
            break;
        case Source::stereoWav:
            folder.writeWav (path, { tone, decay (2400, 100.0) }, 48000, 24);
            break;
        case Source::rawDump:
            writeBytes (folder.file (path), syxtest::rawDump (syxtest::rawSamples(), 7));
            break;
    }
}

struct Tool
{
    const char* name;
    const char* pattern;
    std::unique_ptr<BatchWorker> (*make) (BatchJob, BatchReport&);
};

inline const Tool wav2Syx { "Wav2Syx", "*.wav", makeBatchWorker<Wav2SyxThread> };
inline const Tool ir2Syx { "IR2Syx", "*.ir", makeBatchWorker<IR2SyxThread> };
inline const Tool rawSyx2IR { "RawSyx2IR", "*.syx", makeBatchWorker<RawSyx2IRThread> };
inline const Tool ir2RawData { "IR2RawData", "*.ir", makeBatchWorker<IR2RawDataThread> };
inline const Tool phaseInvert { "IR Phase Invert", "*.ir", makeBatchWorker<IRPhaseInvertThread> };

struct Case
{
    const char* what;
    // Held by reference, so the tool must outlive the case, as the constants above do.
    const Tool& tool;
    std::vector<Source> sources;
    // Counted by the worker, not by files: a stereo WAV through wav2Syx counts 2 for two outputs,
    // one .ir through ir2RawData counts 1 for its .irdat and .dat.
    int converted;
    std::set<juce::String> outputs; // below the destination, separated by '/'
    int renamed;
};

inline void runCase (const Case& c)
{
    SCOPED_TRACE (c.what);
    TestFolder folder;
    folder.file ("source").createDirectory();
    for (const auto& source : c.sources)
        writeSource (folder, source);

    RecordingReport report;
    auto worker = c.tool.make (makeJob (folder, c.tool.pattern), report);
    runToEnd (*worker);

    std::set<juce::String> outputs;
    for (const auto& file : folder.file ("dest").findChildFiles (juce::File::findFiles, true))
    {
        outputs.insert (file.getRelativePathFrom (folder.file ("dest")).replaceCharacter (juce::File::getSeparatorChar(), '/'));
        // The limit is in bytes, not characters: 84 three-byte characters already take 252.
        EXPECT_LE (file.getFileName().getNumBytesAsUTF8(), (size_t) BatchPaths::maxFileNameBytes);
    }
    EXPECT_EQ (outputs, c.outputs);
    EXPECT_EQ (report.endedCount, c.converted);
    // The set holds a path once however often it was written, so a second write to one name shows
    // only in the report's list.
    EXPECT_EQ (report.written.size(), (int) c.outputs.size()) << "each output written once";
    EXPECT_TRUE (report.failures.isEmpty()) << report.failures.joinIntoString ("\n");
    EXPECT_EQ (folder.file ("desktop").getNumberOfChildFiles (juce::File::findFiles), 0) << "nothing was logged";
    EXPECT_EQ (report.outcome.renamedOutputs.size(), c.renamed) << report.outcome.renamedOutputs.joinIntoString ("\n");
}

inline juce::String repeated (const juce::String& text, int times)
{
    return juce::String::repeatedString (text, times);
}
} // namespace outputnames
