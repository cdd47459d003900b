#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where a combining mark goes on the letter before it.

    A face draws its combining marks for a lowercase letter of the x-height: a
    decomposed "E" and acute (as some systems write file names) would show the
    accent inside the capital with only its tip above it, a cedilla under a
    "g" inside the tail. Placed here, the mark keeps its shape and its
    distance from such a letter (the face's "x"), now measured from the
    letter it marks and the marks already on it: an accent rises over a
    capital or an ascender, a mark below drops under a descender, and both are
    centred on the letter, along its slant in a slanted face. An accent that would then rise past
    the line's top is drawn flatter to end there, as faces draw the accents of
    their capitals, so a box that holds the line holds it whole. A mark that
    overlays or hooks onto its letter (a stroke, a horn) stays as the face
    draws it.

    Outlines are in font units: height 1, baseline at y = 0, y down. */
namespace MarkPlacement
{
/** The face's measures the marks are placed by. */
struct Reference
{
    juce::Rectangle<float> letter; // the outline bounds of the face's "x"
    float ascent = 0.0f; // the line's top above the baseline
    float slant = 0.0f; // how far right the letters lean for each unit up
};

/** The lean of a letter drawn as one straight stroke (the face's "I"). */
float slantOf (const juce::Path& upright);

/** The letters whose marks are placed so: those of the Latin, Greek and
    Cyrillic scripts, written with capitals and an x-height. */
bool placesMarksOn (juce::juce_wchar letter);

/** A mark's outline, drawn at the pen position after the marked letter, moved
    to its place in the letter's own coordinates (the pen at the letter's
    start). marked: the letter's outline bounds; stack: the bounds of the
    letter with the marks placed on it so far; advance: the letter's advance. */
juce::Path place (const juce::Path& mark, juce::Rectangle<float> marked, juce::Rectangle<float> stack, float advance, const Reference& reference);
} // namespace MarkPlacement
