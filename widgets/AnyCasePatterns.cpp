/*
 * Splits a pattern list at ; or , and joins the distinct case spellings of each pattern with ;,
 * dropping blank ones.
 */
#include "widgets/AnyCasePatterns.h"

namespace
{
void addCaseForms (const juce::String& pattern, juce::StringArray& forms)
{
    // Characters without case are left out, so *.mp3 yields four forms, not eight.
    juce::Array<int> letters;
    for (int i = 0; i < pattern.length(); ++i)
        if (juce::CharacterFunctions::toLowerCase (pattern[i]) != juce::CharacterFunctions::toUpperCase (pattern[i]))
            letters.add (i);

    const auto lower = pattern.toLowerCase();
    // Each bit of mask raises one letter: for *.wav, mask 0 gives *.wav, 1 gives *.Wav and 7 gives
    // *.WAV. The int shift needs fewer than 31 letters.
    for (int mask = 0; mask < (1 << letters.size()); ++mask)
    {
        auto form = lower;
        for (int bit = 0; bit < letters.size(); ++bit)
            if ((mask & (1 << bit)) != 0)
            {
                const auto at = letters[bit];
                form = form.replaceSection (at, 1, juce::String::charToString (juce::CharacterFunctions::toUpperCase (lower[at])));
            }
        forms.addIfNotAlreadyThere (form);
    }
}
} // namespace

juce::String anyCasePatterns (const juce::String& patterns)
{
    juce::StringArray forms;
    for (const auto& pattern : juce::StringArray::fromTokens (patterns, ";,", {}))
        if (const auto trimmed = pattern.trim(); trimmed.isNotEmpty())
            addCaseForms (trimmed, forms);
    return forms.joinIntoString (";");
}
