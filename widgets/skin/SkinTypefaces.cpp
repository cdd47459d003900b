#include "widgets/skin/SkinTypefaces.h"

#include "base/CombiningMarks.h"
#include "widgets/GlyphSnapping.h"
#include "widgets/skin/CarriedFaces.h"
#include "widgets/skin/MarkPlacement.h"
#include "widgets/skin/TrueTypeFace.h"

#include <map>
#include <vector>

namespace
{
// A serialised typeface that inflates to more than this is refused.
constexpr size_t maxInflatedBytes = 32 * 1024 * 1024;

// Smallest records: a glyph is a character (2), a width (4) and a path of at
// least its fill-rule marker and end marker (2); a kerning pair is two
// characters and an amount.
constexpr juce::int64 minGlyphBytes = 8;
constexpr juce::int64 minKerningBytes = 8;

juce::MemoryBlock inflate (const juce::MemoryBlock& data)
{
    juce::MemoryInputStream compressed (data, false);
    juce::GZIPDecompressorInputStream in (compressed);
    juce::MemoryBlock inflated;
    char buffer[16384];

    for (;;)
    {
        const auto n = in.read (buffer, (int) sizeof (buffer));
        if (n <= 0)
            break;
        inflated.append (buffer, (size_t) n);
        if (inflated.getSize() > maxInflatedBytes)
            return {};
    }
    return inflated;
}

// Reads a character as the custom typeface writer stores it: one UTF-16 unit,
// or a surrogate pair. False when the pair is broken or the data ends with it.
bool readCharacter (juce::InputStream& in, juce::juce_wchar& character)
{
    auto n = (juce::uint32) (juce::uint16) in.readShort();
    if (n >= 0xd800 && n <= 0xdbff)
    {
        const auto low = (juce::uint32) (juce::uint16) in.readShort();
        if (low < 0xdc00 || low > 0xdfff)
            return false;
        n = 0x10000 + (((n - 0xd800) << 10) | (low - 0xdc00));
    }
    else if (n >= 0xdc00 && n <= 0xdfff)
    {
        return false;
    }
    character = (juce::juce_wchar) n;
    return ! in.isExhausted();
}

bool hasCount (juce::InputStream& in, int count, juce::int64 minBytesEach)
{
    return count >= 0 && (juce::int64) count * minBytesEach <= in.getNumBytesRemaining();
}

// What a serialised typeface holds, read whole and checked before any
// typeface is built from it.
struct SerialisedFace
{
    struct Glyph
    {
        juce::juce_wchar character = 0;
        float width = 0.0f;
        juce::Path outline;
    };

    struct Kerning
    {
        juce::juce_wchar first = 0, second = 0;
        float amount = 0.0f;
    };

    bool bold = false, italic = false;
    float ascent = 0.0f;
    juce::juce_wchar defaultCharacter = 0;
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kerning;
};

bool readGlyphs (juce::InputStream& in, SerialisedFace& face)
{
    const auto numGlyphs = in.readInt();
    if (! hasCount (in, numGlyphs, minGlyphBytes))
        return false;

    // Records are kept as they prove whole, so a count that lies costs no memory.
    for (int i = 0; i < numGlyphs; ++i)
    {
        SerialisedFace::Glyph glyph;
        if (! readCharacter (in, glyph.character))
            return false;
        glyph.width = in.readFloat();
        glyph.outline.loadPathFromStream (in);
        if (in.isExhausted())
            return false;
        face.glyphs.push_back (std::move (glyph));
    }
    return true;
}

bool readKerning (juce::InputStream& in, SerialisedFace& face)
{
    const auto numPairs = in.readInt();
    if (! hasCount (in, numPairs, minKerningBytes) || in.getNumBytesRemaining() != (juce::int64) numPairs * minKerningBytes)
        return false;

    for (int i = 0; i < numPairs; ++i)
    {
        SerialisedFace::Kerning pair;
        if (! readCharacter (in, pair.first) || ! readCharacter (in, pair.second))
            return false;
        pair.amount = in.readFloat();
        face.kerning.push_back (pair);
    }
    return true;
}

// The face's name, style, ascent and default character, which the writer
// puts first; false unless all of them are there.
bool readHeader (juce::InputStream& in, SerialisedFace& face)
{
    in.readString();
    face.bold = in.readBool();
    face.italic = in.readBool();
    face.ascent = in.readFloat();
    return readCharacter (in, face.defaultCharacter);
}

// Only as much is inflated as the header takes, however long the face.
bool readHeaderOnly (const juce::MemoryBlock& data, SerialisedFace& face)
{
    juce::MemoryInputStream compressed (data, false);
    juce::GZIPDecompressorInputStream in (compressed);
    return readHeader (in, face);
}

// Reads the structure that the custom typeface writer makes from the
// inflated bytes, in one pass; false unless every record is there.
bool readFace (const juce::MemoryBlock& inflated, SerialisedFace& face)
{
    juce::MemoryInputStream in (inflated, false);
    return readHeader (in, face) && readGlyphs (in, face) && readKerning (in, face);
}
// Glyph numbers past the last character: the glyph that draws nothing, then
// one glyph for each letter with marks (see SkinTypeface::stackMarks).
constexpr juce::juce_wchar noGlyph = 0x110000;
constexpr juce::juce_wchar firstStackGlyph = noGlyph + 1;

// A custom typeface that can take another family name after it was read,
// reads its glyphs when a text first needs one, draws small text with the
// stacked parts of its letters kept apart, and draws a letter's combining
// marks in their place on it.
//
// Message thread, as all drawing of text: reading the glyphs, like taking a
// character from a carried face, adds to the face.
class SkinTypeface : public juce::CustomTypeface
{
public:
    SkinTypeface() = default;

    // A serialised face whose header has been read: its glyphs are read from
    // the bytes when a text first asks for one, so a start reads only the
    // faces its first paint draws.
    SkinTypeface (const SerialisedFace& header, const juce::MemoryBlock& serialised, const juce::String& familyName)
        : unread (serialised)
    {
        setCharacteristics (familyName, header.ascent, header.bold, header.italic, header.defaultCharacter);
    }

    // A character the skin's faces lack (a name in Chinese, Japanese or
    // Korean, a letter outside Latin-1) is taken from the first face the
    // program carries that has it, so that it shows instead of an empty box;
    // one that none has is drawn as the first face's box. No face of the
    // system is ever asked, so the machine's fonts change nothing.
    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        if (! unread.isEmpty() && readGlyphsHolding (character))
            return true;
        if (fallbackFaces.empty())
            for (auto& face : CarriedFaces::inFallbackOrder())
                fallbackFaces.emplace_back (face);

        for (auto& fallback : fallbackFaces)
        {
            juce::Path outline;
            if (fallback.has (character, outline))
            {
                addGlyph (character, outline, fallback.advanceOf (character));
                return true;
            }
        }
        if (fallbackFaces.empty())
            return false;
        addGlyph (character, fallbackFaces.front().missing, fallbackFaces.front().advanceOf (character));
        return true;
    }

    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override
    {
        juce::Path outline;
        if (! getOutlineForGlyph (glyphNumber, outline) || outline.isEmpty())
            return nullptr;
        return GlyphSnapping::createEdgeTable (outline, transform, fontHeight, getAscent());
    }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        const auto firstGlyph = glyphs.size(), firstOffset = xOffsets.size();
        juce::CustomTypeface::getGlyphPositions (text, glyphs, xOffsets);
        stackMarks (text, glyphs, xOffsets, firstGlyph, firstOffset);
    }

private:
    // Adds the glyphs and kerning of the serialised bytes, once, and says
    // whether the character was among them: a face whose records are not
    // all whole adds none and draws every character from the carried faces,
    // and the log names it.
    bool readGlyphsHolding (juce::juce_wchar character)
    {
        juce::MemoryBlock serialised;
        serialised.swapWith (unread);
        const auto inflated = inflate (serialised);
        SerialisedFace face;
        if (inflated.isEmpty() || ! readFace (inflated, face))
        {
            juce::Logger::writeToLog ("Skin typeface could not be read: " + getName());
            return false;
        }
        bool holds = false;
        for (const auto& glyph : face.glyphs)
        {
            addGlyph (glyph.character, glyph.outline, glyph.width);
            holds = holds || glyph.character == character;
        }
        for (const auto& pair : face.kerning)
            addKerningPair (pair.first, pair.second, pair.amount);
        return holds;
    }

    // A letter and the combining marks after it that take no room are drawn
    // as one glyph, the marks placed on the letter (MarkPlacement.h), and
    // the marks' own glyphs draw nothing: the line keeps its positions, so
    // a caret or a selection still steps over each mark.
    void stackMarks (const juce::String& text, juce::Array<int>& glyphs, const juce::Array<float>& xOffsets, int firstGlyph, int firstOffset)
    {
        int letter = -1;
        auto letterStart = text.getCharPointer();
        int i = 0;
        for (auto t = text.getCharPointer(); ! t.isEmpty(); ++i)
        {
            const auto start = t;
            const auto c = t.getAndAdvance();
            const bool takesNoRoom = xOffsets.getUnchecked (firstOffset + i + 1) == xOffsets.getUnchecked (firstOffset + i);
            if (letter >= 0 && takesNoRoom && CombiningMarks::contains (c))
            {
                glyphs.set (firstGlyph + letter, (int) glyphForStack (juce::String (letterStart, t)));
                glyphs.set (firstGlyph + i, (int) noGlyph);
            }
            else if (MarkPlacement::placesMarksOn (c))
            {
                letter = i;
                letterStart = start;
            }
            else
            {
                letter = -1;
            }
        }
    }

    juce::juce_wchar glyphForStack (const juce::String& stack)
    {
        if (const auto known = stacks.find (stack); known != stacks.end())
            return known->second;

        const auto letter = stack[0];
        juce::Path letterOutline;
        getOutlineForGlyph ((int) letter, letterOutline);
        const auto advance = getStringWidth (juce::String::charToString (letter));
        auto drawn = letterOutline;
        for (int i = 1; i < stack.length(); ++i)
        {
            juce::Path mark;
            getOutlineForGlyph ((int) stack[i], mark);
            drawn.addPath (MarkPlacement::place (mark, letterOutline.getBounds(), drawn.getBounds(), advance, markReference()));
        }
        if (stacks.empty())
            addGlyph (noGlyph, {}, 0.0f);
        const auto glyph = firstStackGlyph + (juce::juce_wchar) stacks.size();
        addGlyph (glyph, drawn, advance);
        stacks.emplace (stack, glyph);
        return glyph;
    }

    const MarkPlacement::Reference& markReference()
    {
        if (reference.letter.isEmpty())
        {
            juce::Path x, upright;
            getOutlineForGlyph ('x', x);
            getOutlineForGlyph ('I', upright);
            reference = { x.getBounds(), getAscent(), MarkPlacement::slantOf (upright) };
        }
        return reference;
    }

    // A carried face, and the box it draws for a character it lacks.
    struct FallbackFace
    {
        explicit FallbackFace (juce::Typeface::Ptr faceToUse)
            : face (std::move (faceToUse))
        {
            constexpr juce::juce_wchar noCharacter = 0xffff;
            face->getOutlineForGlyph ((int) noCharacter, missing);
        }

        bool has (juce::juce_wchar character, juce::Path& outline) const
        {
            return face->getOutlineForGlyph ((int) character, outline) && ! outline.isEmpty() && outline != missing;
        }

        float advanceOf (juce::juce_wchar character) const
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face->getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
            return offsets[1];
        }

        juce::Typeface::Ptr face;
        juce::Path missing;
    };

    juce::MemoryBlock unread;
    std::vector<FallbackFace> fallbackFaces;
    std::map<juce::String, juce::juce_wchar> stacks;
    MarkPlacement::Reference reference;
};
} // namespace

namespace SkinTypefaces
{
juce::ReferenceCountedObjectPtr<juce::CustomTypeface> readSerialised (const juce::MemoryBlock& data, const juce::String& familyName)
{
    SerialisedFace header;
    if (! readHeaderOnly (data, header))
        return nullptr;
    return new SkinTypeface (header, data, familyName);
}

juce::Array<juce::juce_wchar> getConvertedCharacters()
{
    juce::Array<juce::juce_wchar> characters;
    for (juce::juce_wchar c = 0x20; c < 0x7f; ++c)
        characters.add (c);
    for (juce::juce_wchar c = 0xa0; c <= 0xff; ++c)
        characters.add (c);
    for (auto c : { 0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2026, 0x2212 })
        characters.add ((juce::juce_wchar) c);
    return characters;
}

void copyGlyphs (juce::CustomTypeface& target, juce::Typeface& source, const juce::Array<juce::juce_wchar>& characters)
{
    for (auto c : characters)
        target.addGlyphsFromOtherTypeface (source, c, 1);
}

juce::ReferenceCountedObjectPtr<juce::CustomTypeface> convertTrueType (const juce::MemoryBlock& data, const juce::String& name)
{
    auto face = TrueTypeFace::open (data.getData(), data.getSize());
    if (face == nullptr)
        return nullptr;

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions ("A", glyphs, offsets);
    if (glyphs.isEmpty() || glyphs.getFirst() < 0 || face->getAscent() <= 0.0f)
        return nullptr;

    juce::ReferenceCountedObjectPtr<juce::CustomTypeface> typeface (new SkinTypeface());
    typeface->setCharacteristics (name, face->getAscent(), false, false, ' ');
    copyGlyphs (*typeface, *face, getConvertedCharacters());
    return typeface;
}
} // namespace SkinTypefaces
