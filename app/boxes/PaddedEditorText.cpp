/*
 * Passes a label's text to padIRName once a null label is ruled out.
 */
#include "app/boxes/PaddedEditorText.h"

#include "ir/core/IRNameHelpers.h"

juce::String getPaddedEditorText (const juce::Label* label)
{
    if (label == nullptr)
        return {};
    return padIRName (label->getText(), false);
}
