#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

/** How much of a window is drawn in the framework's own light colours: its
    white boxes and lists and its light grey bodies. The skin's surfaces are
    all dark; its light text covers only a few per cent of a window. */
namespace FrameworkLight
{
/** Luma (of the gamma-encoded channels, 0 to 1) above which a pixel counts as light. */
constexpr double lumaLimit = 0.75;
/** The share of a window that may be light: its text. */
constexpr double allowedShare = 0.04;

/** The share of the image's pixels that are light. */
double shareOf (const juce::Image& image);

/** Whether no more than the allowed share of the image is light. */
::testing::AssertionResult isSkinned (const juce::Image& image);
} // namespace FrameworkLight
