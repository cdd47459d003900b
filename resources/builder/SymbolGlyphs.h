#pragma once

#include <juce_graphics/juce_graphics.h>

/** The three symbols that the program's symbol typeface carries in place of
    Latin-1 letters, drawn on the metrics of the face they join so that they sit
    on its baseline beside its text. Coordinates are the typeface's: a font
    height of 1, the baseline at y = 0, upwards negative. */
namespace SymbolGlyphs
{
/** U+00C7: an arrow entering a box (send). */
constexpr juce::juce_wchar sendArrow = 0x00C7;
/** U+00D1: a stepped waveform in a rounded box (the Lumaspan mark). */
constexpr juce::juce_wchar lumaspanMark = 0x00D1;
/** U+00D6: a down arrow. */
constexpr juce::juce_wchar downArrow = 0x00D6;

/** The outline of one symbol for a face whose capital letters are capHeight
    tall, and its advance width. */
juce::Path createSymbol (juce::juce_wchar symbol, float capHeight, float& advance);
} // namespace SymbolGlyphs
