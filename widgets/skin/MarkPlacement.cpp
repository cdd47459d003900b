#include "widgets/skin/MarkPlacement.h"

namespace
{
// An accent is flattened to fit under the line's top down to this share of
// its height; beyond that (a stack of accents) it rises past the top instead.
constexpr float flattestAccent = 0.5f;

bool within (juce::juce_wchar c, juce::juce_wchar first, juce::juce_wchar last)
{
    return c >= first && c <= last;
}
} // namespace

namespace MarkPlacement
{
bool placesMarksOn (juce::juce_wchar letter)
{
    // Basic Latin to Cyrillic Supplement; phonetic extensions, Latin Extended
    // Additional and Greek Extended; Latin Extended-C, -D and -E.
    return within (letter, 0x21, 0x2ff) || within (letter, 0x370, 0x52f) || within (letter, 0x1d00, 0x1dbf)
           || within (letter, 0x1e00, 0x1fff) || within (letter, 0x2c60, 0x2c7f) || within (letter, 0xa720, 0xa7ff)
           || within (letter, 0xab30, 0xab6f);
}

float slantOf (const juce::Path& upright)
{
    // The mean x of the outline's points along its top and along its bottom.
    const auto bounds = upright.getBounds();
    const auto edge = bounds.getHeight() * 0.05f;
    float top = 0.0f, bottom = 0.0f;
    int topPoints = 0, bottomPoints = 0;
    for (juce::PathFlatteningIterator i (upright); i.next();)
    {
        if (i.y1 <= bounds.getY() + edge)
        {
            top += i.x1;
            ++topPoints;
        }
        else if (i.y1 >= bounds.getBottom() - edge)
        {
            bottom += i.x1;
            ++bottomPoints;
        }
    }
    if (topPoints == 0 || bottomPoints == 0 || bounds.getHeight() <= 0.0f)
        return 0.0f;
    return (top / (float) topPoints - bottom / (float) bottomPoints) / bounds.getHeight();
}

juce::Path place (const juce::Path& mark, juce::Rectangle<float> marked, juce::Rectangle<float> stack, float advance, const Reference& reference)
{
    // Where the layout draws it: at the pen after the letter.
    auto placed = mark;
    placed.applyTransform (juce::AffineTransform::translation (advance, 0.0f));

    const auto shape = mark.getBounds();
    const auto& x = reference.letter;
    const bool above = shape.getBottom() <= x.getY();
    const bool below = shape.getY() >= x.getBottom();
    if (! above && ! below)
        return placed;

    const auto down = above ? juce::jmin (0.0f, stack.getY() - x.getY()) : juce::jmax (0.0f, stack.getBottom() - x.getBottom());
    const auto rise = marked.getCentreY() - (shape.getCentreY() + down);
    const auto across = marked.getCentreX() + rise * reference.slant - placed.getBounds().getCentreX();
    placed.applyTransform (juce::AffineTransform::translation (across, down));

    const auto bounds = placed.getBounds();
    if (above && bounds.getY() < -reference.ascent && bounds.getHeight() > 0.0f)
    {
        const auto flatter = juce::jmax (flattestAccent, (bounds.getBottom() + reference.ascent) / bounds.getHeight());
        placed.applyTransform (juce::AffineTransform::scale (1.0f, flatter, bounds.getCentreX(), bounds.getBottom()));
    }
    return placed;
}
} // namespace MarkPlacement
