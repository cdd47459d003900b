#include "widgets/AnyCasePatterns.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The choosers filter with the framework's wildcard filter: fed the written-out
// patterns, it takes a name whatever the case of its extension, and still
// nothing else.
TEST (AnyCasePatterns, LetTheChoosersFilterTakeEveryCaseOfAnExtensionAndNothingMore)
{
    const juce::WildcardFileFilter filter (anyCasePatterns ("*.syx;*.wav, *.ir"), {}, {});
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    struct Row
    {
        const char* name;
        bool listed;
    };
    for (const auto& row : { Row { "cab.syx", true }, Row { "CAB.SYX", true }, Row { "Cab.SyX", true }, Row { "ROOM.WAV", true }, Row { "room.Wav", true }, Row { "V30.IR", true }, Row { "notes.txt", false }, Row { "cab.syx.bak", false }, Row { "cab.irx", false }, Row { "wav", false } })
        EXPECT_EQ (filter.isFileSuitable (folder.getChildFile (row.name)), row.listed) << row.name;

    EXPECT_EQ (juce::StringArray::fromTokens (anyCasePatterns ("*.ir"), ";", {}).size(), 4);
    EXPECT_EQ (anyCasePatterns ("*"), "*");
    EXPECT_EQ (anyCasePatterns (""), "");
}
