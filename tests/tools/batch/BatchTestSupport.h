#pragma once

#include "../../ir/core/TestFolder.h"
#include "tools/batch/BatchPaths.h"
#include "tools/batch/BatchWorker.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

// Records everything a worker reports, from the worker's thread; read once
// the run is over. Optional hooks run on each entry the search visits and on
// each written item (a test cancels from there at an exact point).
class RecordingReport : public BatchReport
{
public:
    void searching (int) override
    {
        if (onSearching)
            onSearching();
    }

    void progressed (double value) override
    {
        const std::scoped_lock lock (mutex);
        progress.push_back (value);
    }

    void itemWritten (const juce::File& output) override
    {
        {
            const std::scoped_lock lock (mutex);
            written.add (output);
        }
        if (onItem)
            onItem();
    }

    ExistingFilesChoice existingFilesFound (int count) override
    {
        existingFilesAsked.push_back (count);
        return existingFilesAnswer;
    }

    void ended (const BatchOutcome& result) override
    {
        const std::scoped_lock lock (mutex);
        outcome = result;
        endedCount = result.converted;
        failures = result.problems;
    }

    std::mutex mutex;
    std::vector<double> progress;
    juce::Array<juce::File> written;
    BatchOutcome outcome;
    juce::StringArray failures;
    int endedCount = -1;
    // The counts of files already in the destination the run asked about,
    // and what it is told to do with them.
    std::vector<int> existingFilesAsked;
    ExistingFilesChoice existingFilesAnswer = ExistingFilesChoice::replace;
    std::function<void()> onItem, onSearching;
};

// A decaying tone of length samples, the IR of the WAV fixtures.
inline std::vector<float> decay (int length, double rate)
{
    std::vector<float> samples ((size_t) length);
    for (int i = 0; i < length; ++i)
        samples[(size_t) i] = (float) (std::exp (-i / rate) * std::cos (i * 0.1));
    return samples;
}

// Starts the worker and waits for its run to end.
inline void runToEnd (BatchWorker& worker)
{
    worker.startThread();
    ASSERT_TRUE (worker.waitForThreadToExit (60000));
}

inline juce::MemoryBlock loadBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// A job over every file of the pattern below source, writing to dest and
// logging into the test's folder.
inline BatchJob makeJob (const TestFolder& folder, const juce::String& pattern)
{
    BatchJob job;
    job.sourceFolder = folder.file ("source");
    job.destFolder = folder.file ("dest");
    job.logFolder = folder.file ("desktop");
    job.logFolder.createDirectory();
    job.searchPattern = pattern;
    return job;
}
