#pragma once

#include "tools/batch/BatchWorker.h"

/** Writes each file's own name into the IR name stored inside it, in place:
    device .syx images and the program's .ir files. Nothing else in a file
    changes. The run ends at a file it cannot read, decode or write back; a
    read-only file, and one that only looks like an .ir file, is left
    untouched and reported, and the run goes on. */
class CopyFilenameToIRNameThread : public BatchWorker
{
public:
    CopyFilenameToIRNameThread (BatchJob job, BatchReport& report);
    ~CopyFilenameToIRNameThread() override;

private:
    FileResult convertFile (int index, const juce::File& file) override;

    juce::MemoryBlock fileData;
};
