#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Builds small skin archives in memory for the skin manager's tests. */
class SkinArchiveFixture
{
public:
    void add (const juce::String& name, const juce::MemoryBlock& data);
    juce::MemoryBlock build() const;

    /** Makes the archive's directory declare another uncompressed size for an entry. */
    static void declareSize (juce::MemoryBlock& archive, const juce::String& entryName, juce::uint32 size);

    /** A PNG of one colour, written by the framework: from an RGB image, a
        PNG without an alpha channel. */
    static juce::MemoryBlock png (juce::Colour colour, int width, int height, juce::Image::PixelFormat format = juce::Image::ARGB);
    static juce::MemoryBlock text (const juce::String& text);

    /** A baseline JPEG of one colour, written by the framework. */
    static juce::MemoryBlock jpeg (juce::Colour colour, int width, int height);

    /** A small JPEG whose frame header declares the given dimensions. */
    static juce::MemoryBlock jpegDeclaring (int width, int height);

    /** A GIF of a two-colour table and one image of the given dimensions,
        whose LZW data starts with the given minimum code size (2 to 8 are
        the format's own). */
    static juce::MemoryBlock gif (int width, int height, int lzwCodeSize = 2);
    static juce::MemoryBlock svgSquare (juce::Colour colour);

    /** A serialised typeface holding one glyph: a box for 'A', of the given width. */
    static juce::MemoryBlock typeface (const juce::String& family, float boxWidth = 0.5f);

    /** A serialised typeface that claims far more glyphs than it holds. */
    static juce::MemoryBlock typefaceWithFalseGlyphCount();

    static juce::String layout (const juce::String& rootAttributes, const juce::String& tag = "SKIN");

private:
    std::vector<std::pair<juce::String, juce::MemoryBlock>> entries;
};
