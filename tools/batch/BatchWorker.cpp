#include "tools/batch/BatchWorker.h"

#include "tools/batch/BatchPaths.h"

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
    const auto count = job.files.size();

    if (prepareRun())
    {
        for (int i = 0; i < count; ++i)
        {
            if (threadShouldExit() || ! running)
                break;

            const auto result = convertFile (i, job.files.getReference (i));
            if (result.endRun)
                break;

            numConverted += result.converted;
            if (result.converted > 0 || result.advance)
                report.progressed (progressAfter (i, count));
        }
    }

    report.progressed (0.0);
    report.ended (numConverted);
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
        report.failed ("Error", BatchPaths::outsideDestinationText (file));
    return output;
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

bool BatchWorker::readIrFileFrom (const juce::File& file, IrFileContents& contents)
{
    juce::MemoryBlock data;
    return file.loadFileAsData (data) && readIrFile (data.getData(), data.getSize(), contents);
}

juce::StringArray BatchWorker::getJobPaths() const
{
    juce::StringArray paths;
    for (const auto& file : job.files)
        paths.add (file.getFullPathName());
    return paths;
}
