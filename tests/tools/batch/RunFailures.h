#pragma once

#include "BatchTestSupport.h"

#include "tools/batch/BatchCompensationThread.h"
#include "tools/batch/Wav2SyxThread.h"

#include <vector>

// What a run says of each file it could not take or write: the sources that
// give no IR, each with the reason its line must give, and the tools that
// log such lines.
namespace runfailures
{
struct BadSource
{
    const char* name;
    const char* reason;
};

using BadSources = std::vector<BadSource>;

// Made by the framework's writer or as bytes.
inline const BadSources madeSources {
    { "six.wav", "it has 6 channels; only mono and stereo IRs are read" },
    { "empty.wav", "it is empty" },
    { "random.wav", "it is not a WAV file" },
    { "nan.wav", "none of its samples is a number: each is NaN or infinite" },
};

// Encodings the framework's writer does not make: sox makes them.
inline const BadSources soxSources {
    { "mulaw.wav", "its samples are \xce\xbc-law encoded, which is not read" },
    { "double.wav", "its samples are 64-bit floats; only 32-bit floats are read" },
};

// The source folder with a good mono WAV, which is converted.
inline void makeGoodSource (const TestFolder& folder)
{
    folder.file ("source").createDirectory();
    folder.writeWav ("source/good.wav", { decay (2000, 300) }, 48000, 16);
}

inline void makeMadeSources (const TestFolder& folder)
{
    folder.writeWav ("source/six.wav", std::vector<std::vector<float>> (6, decay (2000, 300)), 48000, 16);
    folder.file ("source/empty.wav").create();
    juce::Random random (55);
    juce::MemoryBlock noise (3000);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    folder.writeBytes ("source/random.wav", noise);
    folder.writeWav ("source/nan.wav", { std::vector<float> (2000, std::numeric_limits<float>::quiet_NaN()) }, 48000, 32);
}

inline void makeSoxSources (const TestFolder& folder)
{
    folder.sox ("source/mulaw.wav", { "-r", "8000", "-e", "u-law", "-b", "8", "-c", "1" }, { "synth", "800s", "sine", "500" });
    folder.sox ("source/double.wav", { "-r", "48000", "-e", "floating-point", "-b", "64", "-c", "1" }, { "synth", "800s", "sine", "500" });
}

inline juce::StringArray expectedLines (const TestFolder& folder, const BadSources& sources)
{
    juce::StringArray lines;
    for (const auto& bad : sources)
        lines.add (folder.file ("source").getChildFile (bad.name).getFullPathName() + " was skipped: " + juce::String (juce::CharPointer_UTF8 (bad.reason)) + ".");
    lines.sort (false);
    return lines;
}

inline juce::StringArray logLines (const juce::File& log)
{
    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines (log.loadFileAsString()))
        if (line.contains (" was skipped: "))
            lines.add (line);
    lines.sort (false);
    return lines;
}

struct LoggingTool
{
    const char* name;
    std::unique_ptr<BatchWorker> (*make) (BatchJob, BatchReport&);
    const char* logName;
};

inline const LoggingTool loggingTools[] = {
    { "wav2syx", makeBatchWorker<Wav2SyxThread>, "Tavrin-Wav2Syx-Batch-Errors.log" },
    { "compensation", makeBatchWorker<BatchCompensationThread>, "Tavrin-Ref-IR-Batch-Errors.log" },
};

inline BatchJob makeToolJob (const TestFolder& folder)
{
    auto job = makeJob (folder, "*.wav");
    job.referenceIR = folder.writeWav ("reference.wav", { decay (2000, 100) }, 48000, 16);
    return job;
}

// Each logging tool over the good source and the bad ones makeBad makes: the
// good one goes through, and the log gives each bad one its own line.
template <typename MakeBad>
void expectEachFileLoggedWithItsReason (const BadSources& sources, MakeBad&& makeBad)
{
    for (const auto& tool : loggingTools)
    {
        SCOPED_TRACE (tool.name);
        TestFolder folder;
        makeGoodSource (folder);
        makeBad (folder);
        RecordingReport report;
        auto worker = tool.make (makeToolJob (folder), report);
        runToEnd (*worker);

        EXPECT_EQ (report.endedCount, 1) << "the good file goes through";
        EXPECT_EQ (logLines (folder.file ("desktop").getChildFile (tool.logName)), expectedLines (folder, sources));
        EXPECT_TRUE (report.failures.isEmpty());
    }
}
} // namespace runfailures
