#include "tools/batch/BatchWorker.h"

#include "tools/batch/BatchPaths.h"

#include "ir/core/FileData.h"
#include "ir/core/IRFileLoader.h"
#include "platform/FileRead.h"

#include <filesystem>

namespace
{
// The path a file lies at once every link is resolved; empty when it does not exist.
std::string resolvedPath (const juce::File& file)
{
    std::error_code error;
    const auto resolved = std::filesystem::canonical (file.getFullPathName().toStdString(), error);
    return error ? std::string() : resolved.string();
}

juce::String stillToReadText (const juce::File& source, const juce::File& output)
{
    return "The output of " + source.getFullPathName() + " would replace " + output.getFullPathName() + ", which the run had still to read; it was skipped.";
}
} // namespace

BatchWorker::BatchWorker (const juce::String& threadName, BatchJob jobToRun, BatchReport& reportTo)
    : juce::Thread (threadName), job (std::move (jobToRun)), report (reportTo)
{
}

BatchWorker::~BatchWorker()
{
    stopRun();
}

void BatchWorker::stopRun()
{
    cancel();
    signalThreadShouldExit();
    // No time limit: the run checks before every file, and a thread killed
    // in the middle of one would leave its output and its locks behind.
    waitForThreadToExit (-1);
}

double BatchWorker::progressAfter (int index, int count) noexcept
{
    // The bar never shows a full run while the run goes on.
    static constexpr double nearlyDone = 0.9999;
    const auto value = (double) (index + 1) / (double) juce::jmax (1, count);
    return value < 1.0 ? value : nearlyDone;
}

void BatchWorker::run()
{
    numConverted = 0;
    outcome = {};
    const auto count = job.files.size();
    indexSources();

    if (prepareRun())
    {
        for (int i = 0; i < count; ++i)
        {
            if (threadShouldExit() || ! running)
                break;

            currentIndex = i;
            const auto& file = job.files.getReference (i);
            const auto result = convertFile (i, file);
            if (result.endRun)
            {
                outcome.stoppedAt = file;
                outcome.stopReason = result.stopReason;
                outcome.filesLeft = count - i - 1;
                break;
            }

            numConverted += result.converted;
            if (result.converted > 0 || result.advance)
                report.progressed (progressAfter (i, count));
        }
    }

    outcome.converted = numConverted;
    report.progressed (0.0);
    report.ended (outcome);
}

void BatchWorker::indexSources()
{
    sourceIndex.clear();
    for (int i = 0; i < job.files.size(); ++i)
        if (const auto path = resolvedPath (job.files.getReference (i)); ! path.empty())
            sourceIndex.emplace (path, i);
}

bool BatchWorker::isStillToRead (const juce::File& output) const
{
    // Most outputs are new files: one look-up says so, where resolving the
    // path reads every folder along it.
    if (! output.exists())
        return false;
    const auto path = resolvedPath (output);
    if (path.empty())
        return false;
    const auto found = sourceIndex.find (path);
    return found != sourceIndex.end() && found->second > currentIndex;
}

BatchWorker::FileResult BatchWorker::convertChannels (const IRRecord& record, const std::function<bool (int)>& convertChannel)
{
    int converted = 0;
    for (int channel = 0; channel < juce::jmin (2, record.channelCount); ++channel)
        if (convertChannel (channel))
            ++converted;
    return FileResult::done (converted);
}

juce::File BatchWorker::outputFor (const juce::File& file, const juce::String& outputName, const juce::String& subFolder)
{
    const auto output = BatchPaths::makeOutputFile (file, outputName, job.sourceFolder, job.destFolder, subFolder);
    if (output == juce::File())
    {
        noteProblem (BatchPaths::outsideDestinationText (file));
        return {};
    }
    if (isStillToRead (output))
    {
        noteProblem (stillToReadText (file, output));
        return {};
    }
    return output;
}

juce::String BatchWorker::writeErrorText (const juce::File& output)
{
    if (isReadOnlyFile (output))
        return readOnlyFileText (output);
    return "An error was encountered while writing " + output.getFullPathName() + " to disk.";
}

void BatchWorker::noteProblem (const juce::String& line)
{
    if (logName.isNotEmpty())
        logError (line);
    else
        outcome.problems.add (line);
}

bool BatchWorker::hasLoggedErrors (juce::String& logPath) const
{
    logPath = errorLog != nullptr ? errorLog->getLogFile().getFullPathName() : juce::String();
    return errorsLogged;
}

void BatchWorker::logError (const juce::String& line)
{
    if (errorLog == nullptr)
        createErrorLog();
    if (errorLog != nullptr)
    {
        errorLog->logMessage (line);
        errorsLogged = true;
    }
}

void BatchWorker::createErrorLog()
{
    if (logName.isNotEmpty())
        errorLog = std::make_unique<juce::FileLogger> (job.logFolder.getChildFile (logName + ".log"), juce::String(), logSizeLimit);
}

bool BatchWorker::readSourceFile (const juce::File& file, juce::MemoryBlock& data)
{
    return readRegularFile (file, (size_t) IRFileLoader::maxIRFileBytes, data);
}

bool BatchWorker::readIrFileFrom (const juce::File& file, IrFileContents& contents)
{
    juce::MemoryBlock data;
    return readSourceFile (file, data) && readIrFile (data.getData(), data.getSize(), contents);
}

juce::StringArray BatchWorker::getJobPaths() const
{
    juce::StringArray paths;
    for (const auto& file : job.files)
        paths.add (file.getFullPathName());
    return paths;
}
