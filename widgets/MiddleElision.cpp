/*
 * Shortens text by a binary search over the number of characters kept around the ellipsis.
 */
#include "widgets/MiddleElision.h"

namespace
{
juce::String keepEnds (const juce::String& text, int kept)
{
    // An odd count favours the start: 5 kept gives 3 and 2.
    const auto head = (kept + 1) / 2;
    return text.substring (0, head) + juce::String::charToString (0x2026) + text.substring (text.length() - (kept - head));
}
} // namespace

juce::String elideInMiddle (const juce::String& text, const juce::Font& font, float maxWidth)
{
    if (font.getStringWidthFloat (text) <= maxWidth)
        return text;

    // The widest cut that fits: widths grow with the characters kept.
    int fits = 0, tooMany = text.length();
    // If fits is still 0 at the end, the ellipsis alone comes back, even when wider than maxWidth.
    while (tooMany - fits > 1)
    {
        const auto middle = (fits + tooMany) / 2;
        if (font.getStringWidthFloat (keepEnds (text, middle)) <= maxWidth)
            fits = middle;
        else
            tooMany = middle;
    }
    return keepEnds (text, fits);
}
