#pragma once

#include "ir/core/IRConditioner.h"
#include "ir/core/LumaspanConverter.h"
#include "tools/batch/BatchWorker.h"

#include <vector>

/** Exports the samples of every .ir file of a job as plain-text lists: the
    full buffer (".irdat") and the unit's length (".dat", or ".udat" in the
    Lumaspan form). Each value is written as "%e" followed by ",\n", whatever
    the locale. The run ends at a file it cannot read; a list it cannot
    write is reported with a box and the file is not counted. */
class IR2RawDataThread : public BatchWorker
{
public:
    IR2RawDataThread (BatchJob job, BatchReport& report);
    ~IR2RawDataThread() override;

    /** Values of a ".dat" or ".udat" list: the block's 2040 and padding. */
    static constexpr int deviceListLength = 2048;

private:
    FileResult convertFile (int index, const juce::File& file) override;
    std::vector<OutputPlace> getOutputPlaces (const juce::File&) const override;
    /** Reads an .ir file's 8192 samples into samples, the rest zero. */
    bool readIrSamples (const juce::File& file);
    /** Builds the device list's text from values, reusing the head of the
        full list's text where the values are the same samples. */
    bool makeDeviceList (size_t sharedHeadLength);
    void appendValues (const double* data, int count);
    bool writeList (const juce::File& file, const juce::String& extension);

    IRConditioner conditioner;
    LumaspanConverter converter;
    std::vector<double> samples, work, values;
    // One text buffer for the whole run, long enough for the full list: a
    // fresh one per list costs more in page faults than the formatting.
    std::vector<char> text;
    size_t textLength = 0;
};
