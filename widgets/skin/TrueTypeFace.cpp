/*
 * Opens a font held in memory with FreeType and serves it as a JUCE custom typeface that reads
 * glyphs when a text first needs them. Once the face passes its checks, the typeface object owns
 * both FreeType handles. Measuring or laying out a text first loads its unread characters: each
 * outline becomes a path, is stored in the base class with its advance, and is then paired for
 * kerning with the glyphs read before. Lengths are divided by ascender minus descender, so
 * outlines, advances and kerning share one scale.
 */
#include "widgets/skin/TrueTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unordered_set>
#include <vector>

namespace
{
// The outline of the glyph FreeType has loaded, in the unscaled units of the
// face times scale, y upwards turned downwards; false when a cubic segment
// is not whole.
class OutlineReader
{
public:
    // The outline is held by reference and belongs to the face's glyph slot, so it must be read
    // before the next glyph is loaded.
    OutlineReader (const FT_Outline& outlineToRead, float scaleToUse)
        : outline (outlineToRead), scale (scaleToUse)
    {
    }

    bool read (juce::Path& path) const
    {
        int start = 0;
        for (int contour = 0; contour < outline.n_contours; ++contour)
        {
            // FreeType stores the index of each contour's last point: ends 3 and 7 mean points 0
            // to 3 and 4 to 7.
            const int end = outline.contours[contour];
            if (! readContour (path, start, end))
                return false;
            path.closeSubPath();
            start = end + 1;
        }
        return true;
    }

private:
    juce::Point<float> pointAt (int index) const
    {
        return { scale * (float) outline.points[index].x, -scale * (float) outline.points[index].y };
    }

    int tagAt (int index) const { return FT_CURVE_TAG (outline.tags[index]); }

    // A contour that begins off the curve begins halfway to its last point,
    // or at that point when it lies on the curve.
    juce::Point<float> contourStart (int start, int end) const
    {
        if (tagAt (start) != FT_CURVE_TAG_CONIC)
            return pointAt (start);
        const auto last = pointAt (end);
        // With control points at x 0 and 10 at the two ends, the contour starts at 5, which is
        // also where its last curve ends.
        return tagAt (end) == FT_CURVE_TAG_ON ? last : (pointAt (start) + last) * 0.5f;
    }

    bool readContour (juce::Path& path, int start, int end) const
    {
        path.startNewSubPath (contourStart (start, end));
        for (int p = start; p <= end; ++p)
        {
            const auto point = pointAt (p);
            const auto tag = tagAt (p);
            if (tag == FT_CURVE_TAG_ON)
            {
                if (p != start)
                    path.lineTo (point);
            }
            else if (tag == FT_CURVE_TAG_CONIC)
            {
                // Two control points in a row meet halfway between them.
                const int next = p == end ? start : p + 1;
                // For a control point B followed by a curve point C, the curve ends at C and the
                // extra step skips it. If C is a control point too, the curve ends midway and C
                // begins the next one. After the last point the contour wraps to its start.
                auto to = pointAt (next);
                if (tagAt (next) == FT_CURVE_TAG_CONIC)
                    to = (point + to) * 0.5f;
                else
                    ++p;
                path.quadraticTo (point, to);
            }
            else if (tag == FT_CURVE_TAG_CUBIC)
            {
                const int second = p + 1;
                // In a contour of points 0 to 5 with controls at 4 and 5, the curve from 4 ends at
                // point 0. The test of p against end comes first, so no tag past the contour is
                // read.
                const int to = p == end - 1 ? start : p + 2;
                if (p >= end || tagAt (second) != FT_CURVE_TAG_CUBIC || tagAt (to) != FT_CURVE_TAG_ON)
                    return false;
                path.cubicTo (point, pointAt (second), pointAt (to));
                p += 2;
            }
        }
        return true;
    }

    const FT_Outline& outline;
    const float scale;
};

class FreeTypeFace : public juce::CustomTypeface
{
public:
    FreeTypeFace (FT_Library libraryToOwn, FT_Face faceToOwn)
        : library (libraryToOwn),
          face (faceToOwn),
          height ((float) (face->ascender - face->descender))
    {
        // The descender is normally negative: 800 and -200 give a height of 1000 and an ascent of
        // 0.8.
        setCharacteristics (face->family_name, face->style_name, (float) face->ascender / height, L' ');
    }

    ~FreeTypeFace() override
    {
        // The face goes first, because closing the library also destroys the faces still open in
        // it.
        FT_Done_Face (face);
        FT_Done_FreeType (library);
    }

    bool loadGlyphIfPossible (juce::juce_wchar character) override
    {
        // An unmapped character gives index 0, the face's missing-glyph shape, which is then
        // stored under that character.
        const auto index = FT_Get_Char_Index (face, (FT_ULong) character);
        if (FT_Load_Glyph (face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
            || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;

        const auto scale = 1.0f / height;
        juce::Path outline;
        if (! OutlineReader (face->glyph->outline, scale).read (outline))
            return false;

        // The glyph must be stored before its kerning, since the base class attaches each pair to
        // the left character's glyph.
        addGlyph (character, outline, (float) face->glyph->metrics.horiAdvance * scale);
        readCharacters.insert (character);
        readGlyphs.push_back ({ character, index });
        // The new glyph is already in the list, so a doubled letter gets its pair too. The
        // reference stays good because nothing is appended while the pairs are added.
        if (FT_HAS_KERNING (face))
            addKerningWithReadGlyphs (readGlyphs.back());
        return true;
    }

    // A text's glyphs are all read before its positions are taken, so that
    // each pair in it has its kerning.
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        readGlyphsOf (text);
        juce::CustomTypeface::getGlyphPositions (text, glyphs, xOffsets);
    }

    float getStringWidth (const juce::String& text) override
    {
        readGlyphsOf (text);
        return juce::CustomTypeface::getStringWidth (text);
    }

private:
    struct ReadGlyph
    {
        juce::juce_wchar character;
        FT_UInt index;
    };

    void readGlyphsOf (const juce::String& text)
    {
        for (auto t = text.getCharPointer(); ! t.isEmpty();)
        {
            const auto c = t.getAndAdvance();
            // A character that failed to load is not recorded, so a later text tries it again.
            if (readCharacters.count (c) == 0)
                loadGlyphIfPossible (c);
        }
    }

    // The pairs the new glyph makes with each glyph read so far, itself
    // included, either way round. A character the face does not map has no
    // kerning after another.
    void addKerningWithReadGlyphs (const ReadGlyph& added)
    {
        // When V is read after A, the pass over A adds VA and AV, and the pass over V adds VV
        // once.
        for (const auto& other : readGlyphs)
        {
            if (other.index != 0)
                addPair (added, other);
            if (other.character != added.character && added.index != 0)
                addPair (other, added);
        }
    }

    void addPair (const ReadGlyph& left, const ReadGlyph& right)
    {
        FT_Vector kerning;
        // Kerning comes in font units: -100 at a height of 1000 is stored as -0.1.
        if (FT_Get_Kerning (face, left.index, right.index, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
            addKerningPair (left.character, right.character, (float) kerning.x / height);
    }

    FT_Library library;
    FT_Face face;
    // Computed from the member face, so it must stay declared after it.
    const float height;
    // Filled together with readGlyphs: the set answers whether a character was read, the list is
    // walked for pairs.
    std::unordered_set<juce::juce_wchar> readCharacters;
    std::vector<ReadGlyph> readGlyphs;

    JUCE_DECLARE_NON_COPYABLE (FreeTypeFace)
};
} // namespace

namespace TrueTypeFace
{
juce::Typeface::Ptr open (const void* data, size_t size)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0)
    {
        // A height of zero or less is refused because every length is divided by it. From here the
        // typeface releases both handles; the other ways out release them below.
        if (face->num_charmaps > 0 && FT_IS_SCALABLE (face) && face->ascender - face->descender > 0)
            return new FreeTypeFace (library, face);
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);
    return nullptr;
}
} // namespace TrueTypeFace
