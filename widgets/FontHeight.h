#pragma once

#include <juce_core/juce_core.h>

/** Font heights taken from the skin are kept within what the font engine draws
    sensibly: a size of 0 would make an invisible font, a huge one stalls layout. */
inline float clampFontHeight (float size)
{
    return juce::jlimit (0.1f, 10000.0f, size);
}
