#pragma once

#include <juce_core/juce_core.h>

/** What a drag out of a list carries: the name the list gives its drags
    and the files its selected entries stand for, so that a target takes
    the files from the drag itself. */
namespace ListDrag
{
juce::var describe (const juce::String& source, const juce::StringArray& files);
/** The list's name for its drags; a plain text description is its own name. */
juce::String sourceOf (const juce::var& description);
/** The files carried, in the list's order; none for a plain description. */
juce::StringArray filesOf (const juce::var& description);
} // namespace ListDrag
