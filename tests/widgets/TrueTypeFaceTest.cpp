#include "widgets/skin/TrueTypeFace.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock faceBytes (const char* fileName)
{
    juce::MemoryBlock bytes;
    juce::File (TAVRIN_FONT_FOLDER).getChildFile (fileName).loadFileAsData (bytes);
    return bytes;
}

struct Layout
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
};

Layout layOut (juce::Typeface& face, const juce::String& text)
{
    Layout layout;
    face.getGlyphPositions (text, layout.glyphs, layout.offsets);
    return layout;
}
} // namespace

// The face lays out and draws a text as the framework's own face of the same
// bytes does (outlines, advances, kerning, ascent), from the first text a
// fresh face is asked for on: its kerning is read lazily, so a pair whose
// glyphs are both new must still be kerned.
TEST (TrueTypeFace, LaysOutAndDrawsAsTheFrameworksFaceOfTheSameBytes)
{
    const auto bytes = faceBytes ("DejaVuSans.ttf");
    ASSERT_GT (bytes.getSize(), 0u);
    const auto framework = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
    ASSERT_NE (framework, nullptr);

    const juce::String texts[] = {
        "AVATAR Tavrin", // kerned pairs
        "To Wa, Ty; \"LT\" fi yo",
        juce::CharPointer_UTF8 ("\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 \xd0\x96\xd0\xb6"), // Greek, Cyrillic
        juce::CharPointer_UTF8 ("a\xe4\xb8\xad"
                                "b"), // a character the face lacks
    };
    for (const auto& text : texts)
    {
        const auto ours = TrueTypeFace::open (bytes.getData(), bytes.getSize());
        ASSERT_NE (ours, nullptr);
        const auto mine = layOut (*ours, text);
        const auto theirs = layOut (*framework, text);
        EXPECT_EQ (mine.glyphs, theirs.glyphs) << text;
        EXPECT_EQ (mine.offsets, theirs.offsets) << text;
        EXPECT_EQ (ours->getStringWidth (text), framework->getStringWidth (text)) << text;
        for (auto glyph : mine.glyphs)
        {
            juce::Path outline, reference;
            ours->getOutlineForGlyph (glyph, outline);
            framework->getOutlineForGlyph (glyph, reference);
            EXPECT_TRUE (outline == reference) << text << ", glyph " << glyph;
        }
        EXPECT_EQ (ours->getAscent(), framework->getAscent());
        EXPECT_EQ (ours->getName(), framework->getName());
        EXPECT_EQ (ours->getStyle(), framework->getStyle());
    }
}

TEST (TrueTypeFace, BytesThatAreNotAFaceOpenNone)
{
    const auto bytes = faceBytes ("DejaVuSans.ttf");
    const juce::String text ("not a face at all");
    const std::vector<char> zeros (4096, 0);
    EXPECT_EQ (TrueTypeFace::open (text.toRawUTF8(), text.getNumBytesAsUTF8()), nullptr);
    EXPECT_EQ (TrueTypeFace::open (zeros.data(), zeros.size()), nullptr);
    EXPECT_EQ (TrueTypeFace::open (bytes.getData(), 12), nullptr);
}
