/*
 * Checks how a widget remembers the bounds its skin gave it and how a scale turns into a
 * transform. The first non-empty bounds are kept through later moves, and a new scale reaches the
 * transform only when it is applied.
 */
#include "tests/widgets/GuiTestSupport.h"
#include "widgets/ZEBProgressBar.h"

#include <gtest/gtest.h>

// The progress bar stands in for every skin-scaled widget: it follows the common rule.
TEST (ZEBResizableComponent, FirstBoundsAreKeptAndTheTransformFollowsApply)
{
    juce::Component parent;
    ZEBProgressBar bar;
    parent.addAndMakeVisible (bar);
    bar.setBounds (10, 20, 200, 16);

    // With false the factor is stored but not applied, so the transform stays the identity until
    // applyScale(true).
    bar.setScale (1.5, false);
    EXPECT_EQ (bar.skinBounds, juce::Rectangle<int> (10, 20, 200, 16));
    EXPECT_TRUE (bar.getTransform().isIdentity());

    bar.setBounds (30, 40, 100, 8);
    bar.applyScale (true);
    EXPECT_EQ (bar.skinBounds, juce::Rectangle<int> (10, 20, 200, 16));
    EXPECT_EQ (bar.getTransform(), juce::AffineTransform::scale (1.5f));

    bar.setScale (2.0, true);
    EXPECT_EQ (bar.getTransform(), juce::AffineTransform::scale (2.0f));
}

TEST (ZEBResizableComponent, AnEmptyRectangleCountsAsNotStored)
{
    ZEBProgressBar bar;
    // A height of 0 makes this rectangle empty. It is stored, but the next one may replace it;
    // after a non-empty one, only setSkinBounds changes the value.
    bar.rememberSkinBounds ({ 1, 2, 30, 0 });
    EXPECT_EQ (bar.skinBounds, juce::Rectangle<int> (1, 2, 30, 0));
    bar.rememberSkinBounds ({ 5, 6, 70, 80 });
    EXPECT_EQ (bar.skinBounds, juce::Rectangle<int> (5, 6, 70, 80));
    bar.rememberSkinBounds ({ 9, 9, 9, 9 });
    EXPECT_EQ (bar.skinBounds, juce::Rectangle<int> (5, 6, 70, 80));

    bar.setSkinBounds (9, 9, 9, 9);
    EXPECT_EQ (bar.skinBounds, juce::Rectangle<int> (9, 9, 9, 9));
}

TEST (ZEBResizableComponent, ScaleRectangleRoundsEachValueHalfToEven)
{
    // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2 and 3.5 to 4. Below, 49.5
    // becomes 50 and 25.5 becomes 26.
    EXPECT_EQ (ZEBResizableComponent::scaleRectangle ({ 1, 3, 5, 7 }, 0.5), juce::Rectangle<int> (0, 2, 2, 4));
    EXPECT_EQ (ZEBResizableComponent::scaleRectangle ({ 10, 20, 33, 17 }, 1.5), juce::Rectangle<int> (15, 30, 50, 26));
}
