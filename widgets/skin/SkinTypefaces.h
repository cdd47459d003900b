#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Typefaces of the skin archive: serialised custom typefaces (".stf") read
    with their structure checked first, and TrueType faces turned into custom
    typefaces in memory. */
namespace SkinTypefaces
{
/** The typeface serialised in data, or null when the data does not begin
    with a serialised typeface's header. Only the header is read here: the
    glyphs and kerning are read when a text first needs a glyph of the face.
    Their records are checked whole before any is added, so a wrong glyph or
    kerning count cannot make the reader loop over billions of records; a
    face whose records are damaged adds none, draws every character from the
    carried faces (CarriedFaces) and is named in the log.

    The typeface takes familyName as its name: the framework caches rendered
    glyphs by family and style, so two faces that share a family but not their
    glyphs (a text face and the same face with symbols drawn over three
    letters) would otherwise show each other's glyphs. */
juce::ReferenceCountedObjectPtr<juce::CustomTypeface> readSerialised (const juce::MemoryBlock& data, const juce::String& familyName);

/** The characters a converted face carries: printable ASCII, Latin-1 and the
    typographic punctuation the windows' texts use. */
juce::Array<juce::juce_wchar> getConvertedCharacters();

/** Copies the glyphs of the given characters that the source face has into the
    custom typeface, with their kerning against the glyphs already copied. */
void copyGlyphs (juce::CustomTypeface& target, juce::Typeface& source, const juce::Array<juce::juce_wchar>& characters);

/** A custom typeface holding the converted characters of a TrueType face given
    as bytes; null when the bytes are not a face. Nothing is written to disk. */
juce::ReferenceCountedObjectPtr<juce::CustomTypeface> convertTrueType (const juce::MemoryBlock& data, const juce::String& name);
} // namespace SkinTypefaces
