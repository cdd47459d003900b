#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/** Compares what a test drew with a reference PNG kept in tests/references/.

    A pixel matches when none of its four channels differs from the reference's
    by more than the tolerance. On a mismatch the actual image and a difference
    image (the actual dimmed, pixels beyond the tolerance in magenta) are
    written to reference-failures/ in the test's working folder, beside the
    build, and the failure message names them.

    A deliberate change of look: run the tests with TAVRIN_UPDATE_REFERENCES=1,
    which writes every reference a test compares against instead of comparing,
    look at the new images, and commit them with the change. */
namespace ReferenceImage
{
/** Per-channel difference allowed between a drawn pixel and the reference's. */
constexpr int defaultTolerance = 2;

/** Whether the image matches tests/references/<name>.png (or, with
    TAVRIN_UPDATE_REFERENCES=1, writes it there). */
::testing::AssertionResult matches (const juce::Image& actual, const juce::String& name, int tolerance = defaultTolerance);

/** Whether the image matches the given reference file; always compares. */
::testing::AssertionResult matchesFile (const juce::Image& actual, const juce::File& reference, int tolerance = defaultTolerance);

/** The reference file of a name, in the source tree. */
juce::File fileFor (const juce::String& name);
} // namespace ReferenceImage
