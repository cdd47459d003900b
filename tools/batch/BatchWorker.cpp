#include "tools/batch/BatchWorker.h"

#include "tools/batch/BatchPaths.h"
#include "tools/batch/SourceFailure.h"

#include "ir/core/FileData.h"
#include "ir/core/IRFileLoader.h"
#include "platform/FileRead.h"
#include "platform/RealPath.h"
#include "platform/ReplacedFile.h"

namespace
{
using BatchPaths::placeKey;

// The folder that kept output from being written: the nearest one along its
// path that exists, when the user may not write to it. A file that is there
// was written in place, where its folder refuses nothing: its write failed
// for a reason of its own ("No space left on device").
juce::File findRefusingFolder (const juce::File& output)
{
    if (output.exists())
        return {};
    auto folder = output.getParentDirectory();
    while (! folder.isDirectory() && folder != folder.getParentDirectory())
        folder = folder.getParentDirectory();
    return folder.isDirectory() && ! mayWrite (folder) ? folder : juce::File();
}

// Whether a file a write would take the place of is at output: a folder
// there is none, and the write fails on it.
bool isFileThere (const juce::File& output)
{
    return output.isSymbolicLink() || (output.exists() && ! output.isDirectory());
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
    // The owner deletes a worker only once its run has ended, so this waits
    // for no file: at most for the thread's last steps after its report.
    // A thread killed in the middle of a file would leave its output and its
    // locks behind, so none ever is.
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
    writtenOutputs.clear();
    existingFiles.clear();
    replaceExisting = false;
    sourceIndex.reset();
    if (searchFiles() && prepareRun() && askAboutExistingFiles())
    {
        // Every output is a new file or replaces one: the umask is read once
        // for the run, not for each of them.
        const UmaskSnapshot umask;
        convertFiles();
    }

    outcome.converted = numConverted;
    report.progressed (0.0);
    report.ended (outcome);
}

bool BatchWorker::searchFiles()
{
    const auto excluded = BatchPaths::getOutputFoldersInSource (job.sourceFolder, job.destFolder, getOutputSubFolders());
    std::vector<BatchPaths::UnsearchedFolder> unsearched;
    auto found = BatchPaths::findFiles (
        job.sourceFolder, job.searchPattern, excluded, [this] (int count)
        {
            report.searching (count);
            return keepRunning(); },
        &unsearched);
    // A folder the run could not look into may hold files the user expects
    // converted: each is named, and the end counts them.
    for (const auto& folder : unsearched)
        noteProblem (folder.folder.getFullPathName() + " could not be searched: " + folder.reason + ".");
    outcome.unsearchedFolders = (int) unsearched.size();
    files = found ? std::move (*found) : juce::Array<juce::File>();
    outcome.cancelled = ! found.has_value();
    outcome.filesFound = found ? files.size() : -1;
    if (found)
        report.searchEnded (files.size());
    return found && ! files.isEmpty();
}

void BatchWorker::convertFiles()
{
    const auto count = files.size();
    for (int i = 0; i < count; ++i)
    {
        if (! keepRunning())
            return noteCancelled (i);

        currentIndex = i;
        const auto& file = files.getReference (i);
        const auto result = convertFile (i, file);
        if (result.endRun)
        {
            outcome.stoppedAt = file;
            outcome.stopReason = result.stopReason;
            outcome.filesLeft = count - i - 1;
            return;
        }

        numConverted += result.converted;
        if (result.converted > 0)
            ++outcome.filesConverted;
        if (result.converted > 0 || result.advance)
            report.progressed (progressAfter (i, count));
    }
}

const std::map<std::string, int>& BatchWorker::getSourceIndex()
{
    if (! sourceIndex)
    {
        sourceIndex.emplace();
        for (int i = 0; i < files.size(); ++i)
            if (const auto path = placeKey (files.getReference (i)); ! path.empty())
                sourceIndex->emplace (path, i);
    }
    return *sourceIndex;
}

bool BatchWorker::isStillToRead (const juce::File& output)
{
    // Most outputs are new files: one look-up says so, where resolving the
    // path reads every folder along it, and the sources are resolved only
    // once an output lands on a file that is there.
    if (! output.exists())
        return false;
    const auto path = placeKey (output);
    if (path.empty())
        return false;
    const auto& index = getSourceIndex();
    const auto found = index.find (path);
    return found != index.end() && found->second > currentIndex;
}

BatchWorker::FileResult BatchWorker::convertChannels (const IRRecord& record, const std::function<bool (int)>& convertChannel)
{
    int converted = 0;
    for (int channel = 0; channel < juce::jmin (2, record.channelCount); ++channel)
        if (convertChannel (channel))
            ++converted;
    return FileResult::done (converted);
}

bool BatchWorker::askAboutExistingFiles()
{
    const auto count = files.size();
    for (int i = 0; i < count; ++i)
    {
        if (! keepRunning())
        {
            noteCancelled (0);
            return false;
        }
        const auto& file = files.getReference (i);
        for (const auto& place : getOutputPlaces (file))
        {
            const auto output = BatchPaths::makeOutputFile (file, BatchPaths::makeOutputName (file.getFileNameWithoutExtension(), place.tail), job.sourceFolder, job.destFolder, place.subFolder);
            if (output != juce::File() && isFileThere (output))
                existingFiles.insert (outputKey (output));
        }
    }
    if (existingFiles.empty())
        return true;

    switch (report.existingFilesFound ((int) existingFiles.size()))
    {
        case ExistingFilesChoice::replace:
            replaceExisting = true;
            return true;
        case ExistingFilesChoice::keepBoth:
            return true;
        case ExistingFilesChoice::cancel:
            break;
    }
    noteCancelled (0);
    return false;
}

void BatchWorker::noteCancelled (int filesDone)
{
    outcome.cancelled = true;
    outcome.filesDone = filesDone;
    outcome.filesLeft = files.size() - filesDone;
}

bool BatchWorker::mayWriteOver (const juce::File& output)
{
    return replaceExisting && existingFiles.count (outputKey (output)) > 0;
}

juce::String BatchWorker::whyNameTaken (const juce::File& output)
{
    const auto key = outputKey (output);
    if (const auto written = writtenOutputs.find (key); written != writtenOutputs.end())
        return "since this run wrote " + output.getFileName() + " from " + written->second.getFullPathName();
    if (existingFiles.count (key) > 0)
        return "since " + output.getFileName() + " was already in the destination";
    return "since another program wrote " + output.getFileName() + " during the run";
}

juce::File BatchWorker::outputFor (const juce::File& file, const juce::String& stem, const juce::String& tail, const juce::String& subFolder)
{
    lastRequest = { file, stem, tail, subFolder };
    const auto place = [&] (int copy)
    { return BatchPaths::makeOutputFile (file, BatchPaths::makeOutputName (stem, tail, copy), job.sourceFolder, job.destFolder, subFolder); };
    // A name is free for this output unless the run wrote it, or a file has
    // it that the user did not choose to replace.
    const auto isTaken = [this] (const juce::File& output)
    { return isWrittenByRun (output) || (isFileThere (output) && ! mayWriteOver (output)); };

    const auto first = place (1);
    auto output = first;
    for (int copy = 2; output != juce::File() && isTaken (output); ++copy)
        output = place (copy);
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
    if (output != first)
        outcome.renamedOutputs.add (file.getFullPathName() + ": written as " + output.getFullPathName() + ", " + whyNameTaken (first) + ".");
    return output;
}

bool BatchWorker::isWrittenByRun (const juce::File& output)
{
    return writtenOutputs.count (outputKey (output)) > 0;
}

void BatchWorker::outputWritten (const juce::File& output)
{
    if (mayWriteOver (output))
        outcome.replacedFiles.add (output.getFullPathName());
    writtenOutputs.emplace (outputKey (output), files[currentIndex]);
    report.itemWritten (output);
}

juce::Result BatchWorker::writeOutputFile (juce::File& output, const void* data, size_t size)
{
    // Another program writing into the same folder may take a name between
    // outputFor's look and the write: the output then takes the next copy
    // number, as a name this run wrote does. Bounded, as that program may
    // take names as fast as this run tries them.
    static constexpr int maxTries = 100;
    for (int tries = 0;; ++tries)
    {
        if (mayWriteOver (output))
        {
            const auto written = replaceFileContents (output, data, size);
            if (written.wasOk())
                outputWritten (output);
            return written;
        }
        bool taken = false;
        const auto written = writeNewFile (output, data, size, taken);
        if (written.wasOk())
            outputWritten (output);
        if (! taken || tries == maxTries)
            return written;
        output = outputFor (lastRequest.file, lastRequest.stem, lastRequest.tail, lastRequest.subFolder);
        if (output == juce::File())
            return juce::Result::fail ("no name is left for it"); // outputFor has noted why
    }
}

std::string BatchWorker::outputKey (const juce::File& output)
{
    // A run's outputs share a few folders: each is resolved once, so a name
    // costs no look at the disk.
    const auto folder = output.getParentDirectory();
    auto found = resolvedOutputFolders.find (folder.getFullPathName());
    if (found == resolvedOutputFolders.end())
        found = resolvedOutputFolders.emplace (folder.getFullPathName(), BatchPaths::plannedPlaceKey (folder)).first;
    return found->second + "/" + pathKey (output.getFileName()).toStdString();
}

juce::String BatchWorker::writeErrorText (const juce::File& output, const juce::String& reason)
{
    if (isReadOnlyFile (output))
        return readOnlyFileText (output);
    // The writers' reasons mostly name the file already; a bare system
    // reason ("No space left on device") is given the path it concerns.
    const auto path = output.getFullPathName();
    const auto text = reason.contains (path) ? reason : "Could not write " + path + ": " + reason;
    return text.trimEnd().trimCharactersAtEnd (".") + ".";
}

bool BatchWorker::noteWrite (const juce::File& output, const juce::Result& written)
{
    if (written.wasOk())
        return true;
    // The output's name need not tell which file it came from (a channel of a
    // stereo WAV, a copy number), so the line names the source first, unless
    // the output is the source itself.
    const auto& source = files.getReference (currentIndex);
    const auto from = source == output ? juce::String() : source.getFullPathName() + ": ";
    noteProblem (from + writeErrorText (output, written.getErrorMessage()), findRefusingFolder (output));
    return false;
}

bool BatchWorker::writeOutput (juce::File output, const void* data, size_t size)
{
    const auto written = writeOutputFile (output, data, size);
    return output != juce::File() && noteWrite (output, written);
}

juce::String BatchWorker::skippedText (const juce::File& file, const juce::String& reason)
{
    return file.getFullPathName() + " was skipped: " + reason + ".";
}

void BatchWorker::noteProblem (const juce::String& line, const juce::File& refusingFolder)
{
    if (logName.isNotEmpty() && logError (line))
        return;
    outcome.problems.add (line);
    outcome.refusingFolders.add (refusingFolder);
}

bool BatchWorker::hasLoggedErrors (juce::String& logPath) const
{
    logPath = errorLog != nullptr ? errorLog->getLogFile().getFullPathName() : juce::String();
    return errorsLogged;
}

bool BatchWorker::logError (const juce::String& line)
{
    if (errorLog == nullptr && ! logUnwritable)
        createErrorLog();
    if (errorLog == nullptr)
        return false;
    errorLog->logMessage (line);
    errorsLogged = true;
    return true;
}

void BatchWorker::createErrorLog()
{
    if (logName.isEmpty())
        return;
    // The logger says nothing of a file it cannot write; its lines then go
    // to the run's end instead of being lost. The bits decide, as for every
    // file the program writes, so a read-only desktop holds for root too.
    const auto logFile = job.logFolder.getChildFile (logName + ".log");
    const auto writable = logFile.existsAsFile() ? mayWrite (logFile) : findRefusingFolder (logFile) == juce::File();
    if (writable)
        errorLog = std::make_unique<juce::FileLogger> (logFile, juce::String(), logSizeLimit);
    if (! logFile.existsAsFile())
        errorLog.reset();
    if (errorLog == nullptr)
    {
        logUnwritable = true;
        outcome.unwritableLog = logFile;
    }
}

juce::String BatchWorker::whyNoIR (IRBatchLoader& loader, IRRecord& record, const juce::File& file)
{
    if (! loader.loadNextFile (record))
        return unreadableText;
    if (! record.ok || record.channelCount < 1 || record.channelCount > 2)
        return SourceFailure::whyNotLoaded (file, record);
    // Bits that let nobody read a file keep it out for root too.
    return SourceFailure::whyUnreadable (file);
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
    for (const auto& file : files)
        paths.add (file.getFullPathName());
    return paths;
}
