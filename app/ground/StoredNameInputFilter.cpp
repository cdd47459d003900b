#include "app/ground/StoredNameInputFilter.h"

#include "ir/core/IRNameHelpers.h"

StoredNameInputFilter::StoredNameInputFilter (int maxLengthToUse)
    : maxLength (maxLengthToUse)
{
}

juce::String StoredNameInputFilter::filterNewText (juce::TextEditor& editor, const juce::String& newInput)
{
    // Typed text replaces the selection, so the selection's room is free.
    const auto kept = editor.getTotalNumChars() - editor.getHighlightedRegion().getLength();
    return toStoredIRName (newInput).substring (0, juce::jmax (0, maxLength - kept));
}
