#include "widgets/GlyphSnapping.h"
#include "resources/EmbeddedSkin.h"
#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinTypefaces.h"

#include <gtest/gtest.h>

namespace
{
// The vertical spans of a glyph's contours as drawn (curves flattened),
// merged where they overlap: its stacked parts, top to bottom. A contour
// without height draws nothing.
std::vector<juce::Range<float>> stackedParts (const juce::Path& glyph)
{
    std::vector<juce::Range<float>> contours;
    int contour = -1;
    for (juce::PathFlatteningIterator i (glyph); i.next();)
    {
        const auto segment = juce::Range<float>::between (i.y1, i.y2);
        if (i.subPathIndex != contour)
            contours.push_back (segment);
        contour = i.subPathIndex;
        contours.back() = contours.back().getUnionWith (segment);
    }
    std::sort (contours.begin(), contours.end(), [] (auto a, auto b)
               { return a.getStart() < b.getStart(); });

    std::vector<juce::Range<float>> parts;
    for (auto span : contours)
    {
        if (span.isEmpty())
            continue;
        if (! parts.empty() && span.getStart() <= parts.back().getEnd())
            parts.back() = parts.back().getUnionWith (span);
        else
            parts.push_back (span);
    }
    return parts;
}

// Whole pixel rows between two parts, one above the other.
int clearRowsBetween (juce::Range<float> upper, juce::Range<float> lower)
{
    constexpr float sliver = 0.01f;
    return (int) (std::floor (lower.getStart() + sliver) - std::ceil (upper.getEnd() - sliver));
}

juce::String describe (const juce::String& face, float size, juce::juce_wchar character)
{
    return face + " " + juce::String (size) + " px '" + juce::String::charToString (character) + "'";
}

// The ink of each pixel row of one character drawn by the skin's face as a
// label draws it, top to bottom, from the first inked row on.
std::vector<int> inkPerRow (const juce::Font& font, juce::juce_wchar character)
{
    const int size = juce::roundToInt (font.getHeight());
    juce::Image image (juce::Image::SingleChannel, size * 3, size * 3, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (juce::String::charToString (character), image.getBounds(), juce::Justification::centred);
    }
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        int strongest = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            strongest = std::max (strongest, (int) *pixels.getPixelPointer (x, y));
        if (strongest > 0 || ! rows.empty())
            rows.push_back (strongest);
    }
    return rows;
}

// Runs of inked rows, each the number of rows it spans; a row with at most a
// tenth of full ink reads as a gap.
std::vector<int> inkedRuns (const std::vector<int>& rows)
{
    constexpr int gapInk = 255 / 10;
    std::vector<int> runs;
    bool inRun = false;
    for (auto ink : rows)
    {
        if (ink > gapInk && ! inRun)
            runs.push_back (0);
        inRun = ink > gapInk;
        if (inRun)
            ++runs.back();
    }
    return runs;
}
} // namespace

// An accent or dot is moved whole: it keeps the height the face gives it (an
// acute accent squashed to one row reads as a dot), lands on a pixel edge, and
// at the skin's sizes leaves a clear row above its letter without going far.
TEST (GlyphSnapping, StackedPartsMoveWholeToAPixelEdgeWithAClearRow)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    int snappedGlyphs = 0;
    for (auto* name : { "_s.stf", "_sb.stf", "_si.stf", "_lug.stf", "_lugb.stf", "_BGM.stf" })
    {
        const auto typeface = skin.getTypeface (name);
        ASSERT_NE (typeface, nullptr) << name;
        for (auto size : { 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 18.0f })
        {
            const juce::Range<float> line (-typeface->getAscent() * size, typeface->getDescent() * size);
            for (auto character : SkinTypefaces::getConvertedCharacters())
            {
                juce::Path glyph;
                typeface->getOutlineForGlyph ((int) character, glyph);
                glyph.applyTransform (juce::AffineTransform::scale (size));
                const auto before = stackedParts (glyph);
                const auto after = stackedParts (GlyphSnapping::snapStackedParts (glyph, line));
                const auto what = describe (name, size, character);
                ASSERT_EQ (after.size(), before.size()) << what;
                if (before.size() < 2 || before.back().getEnd() < 0.0f)
                    continue;
                ++snappedGlyphs;

                // The letter resting on the baseline is the last part; those above move.
                EXPECT_EQ (after.back(), before.back()) << what;
                for (size_t part = 0; part + 1 < after.size(); ++part)
                {
                    const auto moved = after[part].getEnd() - before[part].getEnd();
                    EXPECT_NEAR (after[part].getLength(), before[part].getLength(), 0.01f) << what << " part " << part;
                    EXPECT_NEAR (after[part].getEnd(), std::round (after[part].getEnd()), 0.01f) << what << " part " << part;
                    EXPECT_LT (std::abs (moved), 1.5f) << what << " part " << part;
                    if (size >= 12.0f)
                    {
                        EXPECT_GE (clearRowsBetween (after[part], after[part + 1]), 1) << what << " part " << part;
                    }
                }
            }
        }
    }
    EXPECT_GT (snappedGlyphs, 6 * 7 * 50) << "the accented letters and the dotted ones are measured";
}

// Where a clear row would lift the part more than a row past the line's top
// row, the part keeps its shape on the pixel edge nearest where it was drawn.
TEST (GlyphSnapping, APartGivesUpItsClearRowRatherThanLeaveTheLine)
{
    struct Case
    {
        float lineTop;
        juce::Range<float> expectedAccent;
    };
    // A letter 8.14 px tall under an accent 1.44 px tall, 0.78 px above it.
    const Case cases[] = {
        { -10.37f, { -11.44f, -10.0f } }, // the row above the letter's top row is clear
        { -9.0f, { -10.44f, -9.0f } }, // the line's top is too close: no clear row
    };
    juce::Path glyph;
    glyph.addRectangle (0.0f, -8.14f, 6.0f, 8.14f);
    glyph.addRectangle (2.0f, -10.36f, 2.0f, 1.44f);
    for (const auto& c : cases)
    {
        const auto parts = stackedParts (GlyphSnapping::snapStackedParts (glyph, { c.lineTop, 3.0f }));
        ASSERT_EQ (parts.size(), 2u) << c.lineTop;
        EXPECT_NEAR (parts[0].getStart(), c.expectedAccent.getStart(), 0.01f) << c.lineTop;
        EXPECT_NEAR (parts[0].getEnd(), c.expectedAccent.getEnd(), 0.01f) << c.lineTop;
        EXPECT_NEAR (parts[1].getStart(), -8.14f, 0.01f) << "the letter stays where it is";
    }
}

// Drawn by the skin's faces as a label draws text, an accent over a capital
// spans the rows its height needs (two, where a squashed accent took one), and
// accents and dots stand one clear row apart from their letter.
TEST (GlyphSnapping, DrawnAccentsKeepTheirRowsAndStandApart)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    struct Case
    {
        const char* face;
        float size;
        juce::juce_wchar character;
        int accentRows;
    };
    const Case cases[] = {
        { "_s.stf", 13.0f, 0xC9, 2 }, // É
        { "_s.stf", 13.0f, 0xC1, 2 }, // Á
        { "_s.stf", 13.0f, 0xD3, 2 }, // Ó
        { "_s.stf", 13.0f, 0xDA, 2 }, // Ú
        { "_s.stf", 13.0f, 0xCD, 2 }, // Í
        { "_s.stf", 13.0f, 0xC8, 2 }, // È
        { "_s.stf", 13.0f, 0xCA, 2 }, // Ê
        { "_s.stf", 12.0f, 0xC9, 2 }, // É
        { "_s.stf", 14.0f, 0xC9, 2 }, // É
        { "_s.stf", 15.0f, 0xD3, 2 }, // Ó
        { "_sb.stf", 13.0f, 0xC9, 2 }, // É
        { "_sb.stf", 14.0f, 0xD4, 2 }, // Ô
        { "_lug.stf", 15.0f, 0xC1, 2 }, // Á
        { "_BGM.stf", 13.0f, 0xDA, 2 }, // Ú
        { "_s.stf", 11.0f, (juce::juce_wchar) 'i', 1 },
        { "_sb.stf", 13.0f, (juce::juce_wchar) 'i', 2 },
        { "_s.stf", 12.0f, (juce::juce_wchar) 'j', 1 },
        { "_s.stf", 13.0f, 0xE4, 1 }, // ä
        { "_sb.stf", 15.0f, 0xF6, 2 }, // ö
    };
    for (const auto& c : cases)
    {
        const auto what = describe (c.face, c.size, c.character);
        const auto typeface = skin.getTypeface (c.face);
        ASSERT_NE (typeface, nullptr) << c.face;
        const auto runs = inkedRuns (inkPerRow (juce::Font (typeface).withHeight (c.size), c.character));
        ASSERT_EQ (runs.size(), 2u) << what << ": the accent or dot stands apart from its letter";
        EXPECT_GE (runs.front(), c.accentRows) << what;
    }

    // The exclamation mark's dot is the part on the baseline: the bar above it stays apart.
    const auto exclamation = inkedRuns (inkPerRow (juce::Font (skin.getTypeface ("_s.stf")).withHeight (14.0f), '!'));
    EXPECT_EQ (exclamation.size(), 2u);
}
