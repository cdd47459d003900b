#include "widgets/skin/CarriedTypeface.h"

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

// The carried face lays out and draws a text as the framework's own face of
// the same bytes does (outlines, advances, kerning, ascent), from the first
// text a fresh face is asked for on: its kerning is read lazily, so a pair
// whose glyphs are both new must still be kerned. Kerned pairs, letters of
// other scripts and a character the face lacks.
TEST (CarriedTypeface, LaysOutAndDrawsAsTheFrameworksFaceOfTheSameBytes)
{
    const auto bytes = faceBytes ("DejaVuSans.ttf");
    ASSERT_GT (bytes.getSize(), 0u);
    const auto framework = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
    ASSERT_NE (framework, nullptr);

    for (const auto* utf8 : { "AVATAR Tavrin", "To Wa, Ty; \"LT\" fi yo", "\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 \xd0\x96\xd0\xb6", "a\xe4\xb8\xad"
                                                                                                                                       "b" })
    {
        const auto text = juce::String::fromUTF8 (utf8);
        const auto carried = CarriedTypeface::open (bytes.getData(), bytes.getSize());
        ASSERT_NE (carried, nullptr);
        const auto mine = layOut (*carried, text);
        const auto theirs = layOut (*framework, text);
        EXPECT_EQ (mine.glyphs, theirs.glyphs) << text;
        EXPECT_EQ (mine.offsets, theirs.offsets) << text;
        EXPECT_EQ (carried->getStringWidth (text), framework->getStringWidth (text)) << text;
        for (auto glyph : mine.glyphs)
        {
            juce::Path ours, reference;
            carried->getOutlineForGlyph (glyph, ours);
            framework->getOutlineForGlyph (glyph, reference);
            EXPECT_TRUE (ours == reference) << text << ", glyph " << glyph;
        }
        EXPECT_EQ (carried->getAscent(), framework->getAscent());
        EXPECT_EQ (carried->getName(), framework->getName());
    }
}

TEST (CarriedTypeface, BytesThatAreNotAFaceOpenNone)
{
    const auto bytes = faceBytes ("DejaVuSans.ttf");
    const juce::String text ("not a face at all");
    const std::vector<char> zeros (4096, 0);
    EXPECT_EQ (CarriedTypeface::open (text.toRawUTF8(), text.getNumBytesAsUTF8()), nullptr);
    EXPECT_EQ (CarriedTypeface::open (zeros.data(), zeros.size()), nullptr);
    EXPECT_EQ (CarriedTypeface::open (bytes.getData(), 12), nullptr);
}
