/*
 * Turns the attribute texts of a skin layout into numbers, flags, colours, justification bits,
 * points and rectangles. The parse functions work on a bare text; the getSkin functions fetch an
 * attribute from an XML element, settle what its absence means, and pass the text on, except that
 * reals go through JUCE's own conversion. Colours and justifications try a table of names first
 * and fall back to reading a number. Nothing here reports an error: an empty text given to a
 * parser becomes 0, false, transparent black or an empty rectangle.
 */
#include "widgets/skin/SkinValues.h"

namespace
{
struct NamedValue
{
    const char* name;
    juce::uint32 value;
};

const NamedValue colourNames[] = {
    { "zebYellow", 0xFFFFBC00 },
    { "zebYellowDim", 0xFFA47C16 },
    { "black", 0xFF000000 },
    { "white", 0xFFFFFFFF },
};

// The values are the bits of juce::Justification, and the combined names are sums of them: centred
// is 4 + 32 = 36, topRight is 8 + 2 = 10.
const NamedValue justificationNames[] = {
    { "left", 1 },
    { "right", 2 },
    { "horizontallyCentred", 4 },
    { "top", 8 },
    { "bottom", 16 },
    { "verticallyCentred", 32 },
    { "horizontallyJustified", 64 },
    { "centred", 36 },
    { "centredLeft", 33 },
    { "centredRight", 34 },
    { "centredTop", 12 },
    { "centredBottom", 20 },
    { "topLeft", 9 },
    { "topRight", 10 },
    { "bottomLeft", 17 },
    { "bottomRight", 18 },
};

// Compares case-sensitively and returns a pointer into the table, or null, on which the callers go
// on to read the text as a number.
const NamedValue* findName (const juce::String& text, const NamedValue* begin, const NamedValue* end)
{
    for (auto* entry = begin; entry != end; ++entry)
        if (text == entry->name)
            return entry;
    return nullptr;
}

bool isBlank (juce::juce_wchar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isListSeparator (juce::juce_wchar c)
{
    return c == ',' || c == ';';
}
} // namespace

juce::Colour parseSkinColour (const juce::String& text)
{
    if (auto* named = findName (text, std::begin (colourNames), std::end (colourNames)))
        return juce::Colour (named->value);

    // JUCE's hex conversion skips characters that are not hex digits, so the digits are counted
    // the same way: "#FF8000" has six and becomes 0xFFFF8000, while "80FF8000" has eight and keeps
    // its own alpha of 0x80.
    auto value = (juce::uint32) text.getHexValue32();
    int digits = 0;
    for (auto c : text)
        digits += juce::CharacterFunctions::getHexDigitValue (c) >= 0 ? 1 : 0;

    constexpr int opaqueRgbDigits = 6;
    if (digits == opaqueRgbDigits)
        value |= 0xFF000000u;
    return juce::Colour (value);
}

int parseSkinJustification (const juce::String& text)
{
    if (auto* named = findName (text, std::begin (justificationNames), std::end (justificationNames)))
        return (int) named->value;
    return parseSkinInt (text);
}

int parseSkinInt (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (isBlank (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    juce::int64 value = 0;
    while (juce::CharacterFunctions::isDigit (*p))
    {
        value = value * 10 + (p.getAndAdvance() - '0');
        // Held at one past the largest int in each round, so that a long run of digits cannot
        // overflow the 64-bit value. The extra one lets "-2147483648" through exactly; without a
        // sign the limit below brings it down to 2147483647.
        value = std::min (value, (juce::int64) std::numeric_limits<int>::max() + 1);
    }

    value = negative ? -value : value;
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(),
                               value);
}

bool parseSkinBool (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (isBlank (*p))
        ++p;
    const auto c = *p;
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

juce::Rectangle<int> parseSkinRectangle (const juce::String& text)
{
    int values[4] = {};
    auto p = text.getCharPointer();
    while (isBlank (*p))
        ++p;

    // A token may be empty, and then counts as 0: "5,,7" gives 5, 0, 7, 0. At most one separator
    // is taken after each token, which is what keeps the empty place between two commas.
    for (int token = 0; token < 4 && ! p.isEmpty(); ++token)
    {
        auto start = p;
        while (! p.isEmpty() && ! isBlank (*p) && ! isListSeparator (*p))
            ++p;
        values[token] = parseSkinInt (juce::String (start, p));

        while (isBlank (*p))
            ++p;
        if (isListSeparator (*p))
        {
            ++p;
            while (isBlank (*p))
                ++p;
        }
    }
    return { values[0], values[1], values[2], values[3] };
}

// The default stands in only for a missing attribute; one that is present but empty is parsed and
// gives 0.
int getSkinInt (const juce::XmlElement& element, const char* attribute, int whenAbsent)
{
    if (! element.hasAttribute (attribute))
        return whenAbsent;
    return parseSkinInt (element.getStringAttribute (attribute));
}

double getSkinReal (const juce::XmlElement& element, const char* attribute, double whenAbsent)
{
    if (! element.hasAttribute (attribute))
        return whenAbsent;
    return element.getStringAttribute (attribute).getDoubleValue();
}

bool getSkinBool (const juce::XmlElement& element, const char* attribute)
{
    return parseSkinBool (element.getStringAttribute (attribute));
}

juce::Colour getSkinColour (const juce::XmlElement& element, const char* attribute, juce::Colour whenAbsent)
{
    if (! element.hasAttribute (attribute))
        return whenAbsent;
    return parseSkinColour (element.getStringAttribute (attribute));
}

int getSkinJustification (const juce::XmlElement& element, const char* attribute, int whenAbsent)
{
    if (! element.hasAttribute (attribute))
        return whenAbsent;
    return parseSkinJustification (element.getStringAttribute (attribute));
}

juce::Rectangle<int> getSkinRectangle (const juce::XmlElement& element, const char* attribute)
{
    return parseSkinRectangle (element.getStringAttribute (attribute));
}

juce::Point<int> getSkinPoint (const juce::XmlElement& element, const char* xAttribute, const char* yAttribute)
{
    return { getSkinInt (element, xAttribute), getSkinInt (element, yAttribute) };
}

// Unlike getSkinColour, treats an empty attribute as not given, so an empty text never becomes
// transparent black here.
std::optional<juce::Colour> getSkinColourIfGiven (const juce::XmlElement& element, const char* attribute)
{
    const auto text = element.getStringAttribute (attribute);
    if (text.isEmpty())
        return {};
    return parseSkinColour (text);
}

std::optional<juce::Colour> getSkinColourIfGiven (const juce::XmlElement& element, std::initializer_list<const char*> attributes)
{
    for (auto* attribute : attributes)
        if (auto colour = getSkinColourIfGiven (element, attribute))
            return colour;
    return {};
}

// The two spellings are not mixed: with bounds "10,20" the size is 0 by 0, even if the element
// also has a width and a height.
juce::Rectangle<int> getSkinPosition (const juce::XmlElement& element)
{
    const auto bounds = element.getStringAttribute ("bounds");
    if (bounds.isNotEmpty())
        return parseSkinRectangle (bounds);

    return juce::Rectangle<int> (getSkinInt (element, "width"), getSkinInt (element, "height")).withPosition (getSkinPoint (element));
}
