/*
 * Removes the listed characters without putting anything in their place: "a/b: c?" becomes "ab c".
 */
#include "app/SaveExportDialog.h"

juce::String SaveExportDialog::removeIllegalFileNameChars (const juce::String& text)
{
    return text.removeCharacters ("\\/:*?\"<>|");
}
