#pragma once

#include <juce_graphics/juce_graphics.h>

/** A TrueType face of the program's own data, opened with FreeType, that
    draws as the framework's own FreeType faces do (the same outlines,
    advances, ascent and kerning) with two differences: it reads the face
    from the bytes where they lie, without a copy, and it reads a glyph's
    kerning only against the glyphs read so far, not against every
    character of the face. The framework's face reads thousands of kerning
    pairs for each new glyph of a large face; the first texts of a window
    then cost tens of milliseconds.

    Message thread, as all drawing of text. */
namespace CarriedTypeface
{
/** The face in the bytes, which must stay valid while it lives; null when
    FreeType does not open them as a scalable face with a character map. */
juce::Typeface::Ptr open (const void* data, size_t size);
} // namespace CarriedTypeface
