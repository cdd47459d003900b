/*
 * Strips from a text the characters that file names cannot hold.
 */
#include "app/ground/FileNameChars.h"

juce::String removeIllegalFileNameChars (const juce::String& text)
{
    return text.removeCharacters ("\\/:*?\"<>|");
}
