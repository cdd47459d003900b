#pragma once

#include <juce_graphics/juce_graphics.h>

/** A TrueType face read from bytes with FreeType: the faces the program
    carries, a skin's TrueType entries and the faces the skin's own typefaces
    are made from. It draws as the framework's own FreeType faces do (the same
    outlines, advances, ascent and kerning) with two differences: it reads the
    face from the bytes where they lie, without a copy, and it reads a glyph's
    kerning only against the glyphs read so far, not against every character
    of the face. The framework's face reads thousands of kerning pairs for
    each new glyph of a large face, about a millisecond a glyph.

    Message thread, as all drawing of text (or a thread of its own that alone
    uses the face). */
namespace TrueTypeFace
{
/** The face in the bytes, which must stay valid while it lives; null when
    FreeType does not open them as a scalable face with a character map. */
juce::Typeface::Ptr open (const void* data, size_t size);
} // namespace TrueTypeFace
