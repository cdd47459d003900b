#pragma once

#include <juce_core/juce_core.h>

/** A folder of IRs for the benchmarks that list or scan one, made under the
    temporary folder and removed with the object: a third each model-7 .syx
    images, .wav and .ir files, spread over subfolders or all in the folder
    itself, with files no IR pattern matches among them. */
class BenchIRFolder
{
public:
    struct Shape
    {
        int irs = 0;
        /** 0: every file in the folder itself. */
        int subfolders = 0;
        int others = 0;
    };

    BenchIRFolder (const juce::String& name, Shape shape);
    ~BenchIRFolder();

    const juce::File root;

    JUCE_DECLARE_NON_COPYABLE (BenchIRFolder)
};
