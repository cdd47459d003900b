#include "resources/EmbeddedSkin.h"
#include "widgets/skin/SkinTypefaces.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
// A row whose strongest pixel has at most this much ink lies between two parts.
constexpr int gapInk = 255 / 10;

// Parts stacked one above another: runs of inked rows with a clear row between them.
int stackedParts (const std::vector<int>& strongestInkPerRow)
{
    int parts = 0;
    bool inPart = false;
    for (auto ink : strongestInkPerRow)
    {
        if (ink > gapInk && ! inPart)
            ++parts;
        inPart = ink > gapInk;
    }
    return parts;
}

// As a label draws its text: the skin's face at the layout's size, one line.
int partsDrawnBySkin (const juce::Font& font, juce::juce_wchar character)
{
    const int size = juce::roundToInt (font.getHeight());
    juce::Image image (juce::Image::SingleChannel, size * 3, size * 3, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawFittedText (juce::String::charToString (character), image.getBounds(), juce::Justification::centred, 1, 1.0f);
    }
    std::vector<int> rows ((size_t) image.getHeight());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            rows[(size_t) y] = std::max (rows[(size_t) y], (int) *pixels.getPixelPointer (x, y));
    return stackedParts (rows);
}

// The source face as FreeType draws it, hinted, at the height the framework
// gives the font (ascender to descender), and as its outline is drawn.
class HintedFace
{
public:
    explicit HintedFace (const juce::File& file)
    {
        if (FT_Init_FreeType (&library) == 0)
            FT_New_Face (library, file.getFullPathName().toRawUTF8(), 0, &face);
    }
    ~HintedFace()
    {
        if (face != nullptr)
            FT_Done_Face (face);
        FT_Done_FreeType (library);
    }
    bool isOpen() const { return face != nullptr; }

    int hintedParts (float height, juce::juce_wchar character)
    {
        const auto emPixels = height * (float) face->units_per_EM / (float) (face->ascender - face->descender);
        if (FT_Set_Char_Size (face, 0, (FT_F26Dot6) std::lround (emPixels * 64.0f), 72, 72) != 0)
            return -1;
        if (FT_Load_Char (face, (FT_ULong) character, FT_LOAD_RENDER) != 0)
            return -1;
        const auto& bitmap = face->glyph->bitmap;
        std::vector<int> rows (bitmap.rows);
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x)
                rows[y] = std::max (rows[y], (int) bitmap.buffer[(int) y * bitmap.pitch + (int) x]);
        return stackedParts (rows);
    }

    // The outline's parts: its contours grouped where their heights overlap.
    int outlineParts (juce::juce_wchar character)
    {
        if (FT_Load_Char (face, (FT_ULong) character, FT_LOAD_NO_SCALE) != 0)
            return -1;
        const auto& outline = face->glyph->outline;
        std::vector<std::pair<FT_Pos, FT_Pos>> spans;
        for (int contour = 0, first = 0; contour < outline.n_contours; first = outline.contours[contour++] + 1)
        {
            auto span = std::make_pair (outline.points[first].y, outline.points[first].y);
            for (int i = first; i <= outline.contours[contour]; ++i)
                span = { std::min (span.first, outline.points[i].y), std::max (span.second, outline.points[i].y) };
            spans.push_back (span);
        }
        std::sort (spans.begin(), spans.end());
        int parts = 0;
        FT_Pos reach = 0;
        for (auto& [low, high] : spans)
        {
            if (parts > 0 && low <= reach)
            {
                reach = std::max (reach, high);
                continue;
            }
            ++parts;
            reach = high;
        }
        return parts;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Every text size the layout gives a widget.
juce::Array<float> layoutFontSizes (const juce::XmlElement& element)
{
    juce::Array<float> sizes;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).endsWithIgnoreCase ("fontSize"))
            sizes.addIfNotAlreadyThere (element.getAttributeValue (i).getFloatValue());
    for (auto* child : element.getChildIterator())
        for (auto size : layoutFontSizes (*child))
            sizes.addIfNotAlreadyThere (size);
    return sizes;
}

// The skin's typefaces and the faces they are made from, as the build converts them.
juce::StringPairArray typefaceSources()
{
    juce::StringPairArray sources;
    juce::StringArray lines;
    lines.addLines (juce::File (TAVRIN_TYPEFACE_MANIFEST).loadFileAsString());
    for (auto& line : lines)
    {
        auto fields = juce::StringArray::fromTokens (line.upToFirstOccurrenceOf ("#", false, false), " \t", "");
        fields.removeEmptyStrings();
        if (fields.size() >= 2)
            sources.set (fields[0], fields[1]);
    }
    return sources;
}

bool isDrawnSymbol (const juce::String& typeface, juce::juce_wchar character)
{
    return typeface == "_luSym.stf" && (character == 0xC7 || character == 0xD1 || character == 0xD6);
}
} // namespace

// Small text keeps its parts: the dot of an "i", a "j", an "!", the dots of an
// "ä" stay apart from the letter at every size the layout uses, at least as
// often as in the source face's own hinted rendering (which lets some accents
// touch their letter), and no letter is split into more parts than its outline has.
TEST (SkinGlyphs, EveryCharacterKeepsItsStackedPartsAtTheLayoutsSizes)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    const auto sizes = layoutFontSizes (*skin.getSkinRoot());
    ASSERT_TRUE (sizes.contains (12.0f) && sizes.contains (18.0f)) << "the layout's sizes are read";
    const auto sources = typefaceSources();
    ASSERT_EQ (sources.size(), 11);

    juce::StringArray mismatches;
    for (auto& name : sources.getAllKeys())
    {
        HintedFace source (juce::File (TAVRIN_FONT_FOLDER).getChildFile (sources[name]));
        ASSERT_TRUE (source.isOpen()) << sources[name];
        const auto typeface = skin.getTypeface (name);
        ASSERT_NE (typeface, nullptr) << name;
        for (auto size : sizes)
            for (auto character : SkinTypefaces::getConvertedCharacters())
                if (! isDrawnSymbol (name, character))
                {
                    const auto drawn = partsDrawnBySkin (juce::Font (typeface).withHeight (size), character);
                    const auto hinted = source.hintedParts (size, character), whole = source.outlineParts (character);
                    if (drawn < hinted || drawn > whole)
                        mismatches.add (name + " " + juce::String (size) + " px U+" + juce::String::toHexString ((int) character).paddedLeft ('0', 4) + " '" + juce::String::charToString (character) + "': " + juce::String (drawn) + " parts; hinted source " + juce::String (hinted) + ", outline " + juce::String (whole));
                }
    }
    EXPECT_TRUE (mismatches.isEmpty()) << mismatches.size() << " characters lose parts or are split:\n"
                                       << mismatches.joinIntoString ("\n");
}

// Names in other scripts than the skin's faces hold are drawn from the faces
// the program carries, with no font of the machine to take them from: each
// such letter has an outline of its own (a face's box for what it lacks would
// be the same for every letter) and takes room on the line, and the face keeps
// its own metrics. A letter no carried face has is drawn as a box, from the
// carried faces too.
TEST (SkinGlyphs, LettersTheSkinLacksComeFromTheFacesTheProgramCarries)
{
    const auto noFonts = juce::File::createTempFile ("fonts");
    ASSERT_TRUE (noFonts.createDirectory().wasOk());
    setenv ("JUCE_FONT_PATH", noFonts.getFullPathName().toRawUTF8(), 1);

    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    const juce::juce_wchar letters[] = {
        0x011f, // g with breve, Latin Extended-A
        0x0416, // Cyrillic Zhe
        0x97f3, // CJK "sound"
        0x30ab, // Katakana Ka
        0xac00, // Hangul Ga
    };
    const juce::juce_wchar lackedByAll[] = { 0xe000, 0xe001 }; // private use
    for (auto* name : { "_s.stf", "_sb.stf", "_BGM.stf" })
    {
        auto typeface = skin.getTypeface (name);
        ASSERT_NE (typeface, nullptr) << name;
        const auto ascent = typeface->getAscent();
        std::vector<juce::Path> drawn;
        for (auto letter : letters)
        {
            const auto code = " U+" + juce::String::toHexString ((int) letter);
            juce::Path outline;
            typeface->getOutlineForGlyph ((int) letter, outline);
            EXPECT_FALSE (outline.isEmpty()) << name << code;
            EXPECT_TRUE (std::find (drawn.begin(), drawn.end(), outline) == drawn.end()) << name << code << " is drawn as another letter or a box";
            drawn.push_back (outline);
            EXPECT_GT (typeface->getStringWidth (juce::String::charToString (letter)), 0.3f) << name << code;
        }
        juce::Path box, sameBox;
        typeface->getOutlineForGlyph ((int) lackedByAll[0], box);
        typeface->getOutlineForGlyph ((int) lackedByAll[1], sameBox);
        EXPECT_FALSE (box.isEmpty()) << name;
        EXPECT_EQ (box, sameBox) << name;
        EXPECT_GT (typeface->getStringWidth (juce::String::charToString (lackedByAll[0])), 0.3f) << name;
        EXPECT_EQ (typeface->getAscent(), ascent) << name;
    }
    noFonts.deleteRecursively();
}

// A letter written decomposed, as some systems write file names, is drawn as
// its composed form: each mark over, under or on its letter where the face
// puts it in the composed letter, within a few hundredths of the font's height.
TEST (SkinGlyphs, DecomposedLettersDrawAsTheirComposedForms)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    const struct
    {
        const char* decomposed;
        juce::juce_wchar composed;
    } letters[] = {
        { "E\xcc\x81", 0xc9 }, // acute over a capital
        { "e\xcc\x81", 0xe9 }, // and over a lowercase letter, as the face draws it
        { "N\xcc\x83", 0xd1 }, // tilde
        { "O\xcc\x88", 0xd6 }, // diaeresis
        { "C\xcc\xa7", 0xc7 }, // cedilla under
        { "c\xcc\xa7", 0xe7 },
        { "I\xcc\x82", 0xce }, // circumflex over a narrow capital
    };
    for (auto* name : { "_s.stf", "_sb.stf", "_si.stf", "_BGM.stf" })
    {
        auto typeface = skin.getTypeface (name);
        ASSERT_NE (typeface, nullptr) << name;
        for (const auto& letter : letters)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            typeface->getGlyphPositions (juce::CharPointer_UTF8 (letter.decomposed), glyphs, offsets);
            ASSERT_EQ (glyphs.size(), 2);
            EXPECT_EQ (offsets[2], offsets[1]) << "the mark takes no room";
            juce::Path drawn, mark, composed;
            typeface->getOutlineForGlyph (glyphs[0], drawn);
            typeface->getOutlineForGlyph (glyphs[1], mark);
            typeface->getOutlineForGlyph ((int) letter.composed, composed);
            EXPECT_TRUE (mark.isEmpty()) << "the mark is drawn with its letter";
            const auto a = drawn.getBounds(), b = composed.getBounds();
            const auto where = juce::String (name) + " U+" + juce::String::toHexString ((int) letter.composed) + ": decomposed " + a.toString() + ", composed " + b.toString();
            EXPECT_NEAR (a.getY(), b.getY(), 0.04f) << where;
            EXPECT_NEAR (a.getBottom(), b.getBottom(), 0.04f) << where;
            EXPECT_NEAR (a.getCentreX(), b.getCentreX(), 0.04f) << where;
        }
    }
}
