#pragma once

#include "BatchTestSupport.h"

// Runs stopped in their middle: their sources, and what they must leave.

// A run long enough to be stopped in its middle, whatever the machine's pace.
constexpr int longRunFiles = 200;

inline void longRunOfWavs (TestFolder& folder)
{
    folder.file ("source").createDirectory();
    folder.file ("dest").createDirectory();
    const auto samples = decay (2000, 300);
    for (int i = 0; i < longRunFiles; ++i)
        folder.writeWav ("source/ir" + juce::String (i).paddedLeft ('0', 3) + ".wav", { samples }, 48000, 16);
}

// Every output is either absent or whole, and no temporary file is left.
inline void expectNoPartialFile (const TestFolder& folder)
{
    for (const auto& file : folder.file ("dest").findChildFiles (juce::File::findFiles, true, "*"))
    {
        EXPECT_TRUE (file.hasFileExtension (".syx")) << file.getFullPathName();
        EXPECT_EQ (file.getSize(), 10905) << file.getFullPathName();
    }
}
