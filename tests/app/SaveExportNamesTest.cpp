/*
 * Runs two text helpers over small tables of inputs and expected results: one strips characters
 * from a file name, the other pads a label's text with spaces.
 */
#include "app/boxes/PaddedEditorText.h"
#include "app/ground/FileNameChars.h"

#include <gtest/gtest.h>

TEST (RemoveIllegalFileNameChars, DropsTheNineAndKeepsEverythingElseInOrder)
{
    // The first row holds four of the nine dropped characters, the second the other five.
    const std::pair<juce::String, juce::String> cases[] = {
        { juce::CharPointer_UTF8 ("a/b:c*d?\xc3\xa9.1"), juce::CharPointer_UTF8 ("abcd\xc3\xa9.1") },
        { "\\\"<>|x y", "x y" },
        { "", "" },
    };
    for (auto& [in, expected] : cases)
        EXPECT_EQ (removeIllegalFileNameChars (in), expected) << in;
}

TEST (GetPaddedEditorText, PadsTheLabelTextToThirtyTwo)
{
    const juce::String forty = juce::String::repeatedString ("x", 40);
    // Three characters gain 29 spaces; an empty text stays empty and a longer one is not cut.
    const std::pair<juce::String, juce::String> cases[] = {
        { "Mix", "Mix" + juce::String::repeatedString (" ", 29) },
        { "", "" },
        { forty, forty },
    };
    juce::Label label;
    for (auto& [text, expected] : cases)
    {
        label.setText (text, juce::dontSendNotification);
        EXPECT_EQ (getPaddedEditorText (&label), expected) << text;
    }
    EXPECT_EQ (getPaddedEditorText (nullptr), "");
}
