#pragma once

#include "base/LatinLetters.h"

#include <algorithm>
#include <numeric>
#include <vector>

// The order in which lists show names, as a person sorts file names: case
// and white space ignored, runs of digits by their value (digit by digit from
// the left when either begins with 0), signs before letters and digits, an
// accented Latin letter with its base letter ("\u00d6hm" beside "Ohm", as the
// browser's search finds it), and letters of every other script after Z.
// Negative when first comes before second, 0 when they sort alike, positive
// otherwise.
namespace NameOrder
{
// The letter a name sorts by at one character: accents dropped, upper case;
// 0 for a combining accent, which sorts as nothing.
inline juce::juce_wchar sortLetter (juce::juce_wchar c)
{
    if (isCombiningMark (c))
        return 0;
    const auto base = latinBaseLetter (c);
    return juce::CharacterFunctions::toUpperCase (base != 0 ? base : c);
}

// Every character outside ASCII counts as a letter, and so sorts after Z.
inline bool sortsAsLetterOrDigit (juce::juce_wchar c)
{
    return c >= 0x80 || juce::CharacterFunctions::isLetterOrDigit (c);
}

inline juce::String sortKey (const juce::String& name)
{
    juce::String key;
    key.preallocateBytes (name.getNumBytesAsUTF8());
    for (auto c : name)
        if (const auto letter = sortLetter (c); letter != 0)
            key += letter;
    return key;
}

// Two runs of digits: with leading zeros digit by digit, else by length and
// then by the first digit that differs.
inline int compareDigitRuns (juce::String::CharPointerType a, juce::String::CharPointerType b, bool fromTheLeft)
{
    for (int bias = 0;;)
    {
        const auto ca = a.getAndAdvance(), cb = b.getAndAdvance();
        const auto digitA = juce::CharacterFunctions::isDigit (ca), digitB = juce::CharacterFunctions::isDigit (cb);
        if (! digitA && ! digitB)
            return bias;
        if (! digitA)
            return -1;
        if (! digitB)
            return 1;
        if (ca != cb && bias == 0)
        {
            bias = ca < cb ? -1 : 1;
            if (fromTheLeft)
                return bias;
        }
    }
}

inline int compareKeys (juce::String::CharPointerType a, juce::String::CharPointerType b)
{
    for (bool first = true;; first = false)
    {
        const auto spaceA = a.isWhitespace(), spaceB = b.isWhitespace();
        if (! first && spaceA != spaceB)
        {
            if (a.isEmpty())
                return -1;
            if (b.isEmpty())
                return 1;
            return spaceB ? 1 : -1;
        }
        a = a.findEndOfWhitespace();
        b = b.findEndOfWhitespace();

        if (a.isDigit() && b.isDigit())
            if (const auto runs = compareDigitRuns (a, b, *a == '0' || *b == '0'); runs != 0)
                return runs;

        const auto ca = a.getAndAdvance(), cb = b.getAndAdvance();
        if (ca == cb)
        {
            if (ca == 0)
                return 0;
            continue;
        }
        const auto wordA = sortsAsLetterOrDigit (ca), wordB = sortsAsLetterOrDigit (cb);
        if (wordA != wordB)
            return wordA ? 1 : -1;
        return ca < cb ? -1 : 1;
    }
}

inline int compare (const juce::String& first, const juce::String& second)
{
    return compareKeys (sortKey (first).getCharPointer(), sortKey (second).getCharPointer());
}

// Sorts items by their names (nameOf (item)) in this order, items whose
// names sort alike kept in the order they came. Each name's key is made once,
// not at every comparison.
template <typename Item, typename NameOf>
void sortByName (std::vector<Item>& items, NameOf nameOf)
{
    std::vector<juce::String> keys;
    keys.reserve (items.size());
    for (const auto& item : items)
        keys.push_back (sortKey (nameOf (item)));
    std::vector<size_t> order (items.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&keys] (size_t a, size_t b)
                      { return compareKeys (keys[a].getCharPointer(), keys[b].getCharPointer()) < 0; });
    std::vector<Item> sorted;
    sorted.reserve (items.size());
    for (const auto index : order)
        sorted.push_back (std::move (items[index]));
    items.swap (sorted);
}
} // namespace NameOrder
