/*
 * Stores each file's own name as the IR name inside it, overwriting the file in place. The loop in
 * BatchWorker hands convertFile one file at a time: it reads the whole file into fileData, patches
 * the name there according to the file type, and writes the buffer back.
 */
#include "tools/batch/CopyFilenameToIRNameThread.h"

#include "ir/core/FileData.h"
#include "ir/core/IRFileLoader.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/core/IRSyxImage.h"

CopyFilenameToIRNameThread::CopyFilenameToIRNameThread (BatchJob jobToRun, BatchReport& reportTo)
    : BatchWorker ("CopyFilenameToIRName Thread", std::move (jobToRun), reportTo)
{
}

CopyFilenameToIRNameThread::~CopyFilenameToIRNameThread()
{
    stopRun();
}

BatchWorker::FileResult CopyFilenameToIRNameThread::convertFile (int, const juce::File& file)
{
    const auto type = IRFileLoader::getIRFileType (file);
    fileData.reset();
    if (! readSourceFile (file, fileData))
        return FileResult::ended (unreadableText);

    const auto name = toStoredIRName (file.getFileNameWithoutExtension());
    if (type == IRFileType::syx)
    {
        if (! renameSyxIR (fileData, padIRName (name, false)))
            return FileResult::ended ("it holds no IR whose name can be rewritten");
    }
    else if (type == IRFileType::ir)
    {
        // Only a genuine .ir image has its name where this writes it.
        if (fileData.getSize() != (size_t) irFileBytes || ! hasIrFileSignature (fileData.getData(), fileData.getSize()))
        {
            noteProblem (file.getFullPathName() + " is not a valid .ir file; it was left unchanged.");
            return FileResult::skipped();
        }
        // The name field starts at byte 0. Padding with spaces fills it to irFileNameLength, so a
        // short name leaves no letters of a longer old one behind.
        const auto field = name.substring (0, irFileNameLength).paddedRight (' ', irFileNameLength);
        for (int i = 0; i < irFileNameLength; ++i)
            fileData[i] = (char) (field[i] & 0xFF);
    }
    else
        return FileResult::skipped();

    // Until here only the buffer in memory has changed, so each earlier return leaves the file on
    // disk as it was.
    if (const auto written = replaceFileContents (file, fileData.getData(), fileData.getSize()); written.failed())
    {
        // A file the user keeps read-only is theirs to keep as it is; the
        // files after it are still renamed.
        if (! isReadOnlyFile (file))
            return FileResult::ended ("an error was encountered while renaming it: " + written.getErrorMessage());
        noteProblem (readOnlyFileText (file));
        return FileResult::skipped();
    }

    report.itemWritten (file);
    return FileResult::done (1);
}
