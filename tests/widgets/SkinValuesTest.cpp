/*
 * Checks how the text of skin attributes becomes colours, justifications, numbers, booleans and
 * rectangles, first through the parsers alone and then through the getters that read an XML
 * element. Most tests walk a table of texts and expected values and print the text when a case
 * fails. In these cases unreadable text gives zero or false and not an error, while the getters'
 * defaults stand in for absent attributes.
 */
#include "widgets/skin/SkinValues.h"

#include <gtest/gtest.h>

// Keywords match only in their exact case; other text is read as hex digits with the remaining
// characters passed over. "White" thus leaves just its e, 0x0000000E, and "#1e1f22" leaves six
// digits, which get full alpha. Eight digits carry their own alpha, so "00000000" stays
// transparent.
TEST (SkinValues, ColoursByNameAndHex)
{
    const struct
    {
        const char* text;
        juce::uint32 argb;
    } cases[] = {
        { "zebYellow", 0xFFFFBC00 },
        { "FFFFBC00", 0xFFFFBC00 },
        { "zebYellowDim", 0xFFA47C16 },
        { "black", 0xFF000000 },
        { "white", 0xFFFFFFFF },
        { "ff909090", 0xFF909090 },
        { "FF909090", 0xFF909090 },
        { "14FFFFFF", 0x14FFFFFF },
        { "909090", 0xFF909090 }, // six digits are an opaque colour
        { "#1e1f22", 0xFF1E1F22 },
        { "00000000", 0x00000000 },
        { "", 0x00000000 },
        { "ZebYellow", 0x00000EBE }, // not the keyword: its hex digits are e, b and e
        { "White", 0x0000000E },
        { "123FF909090", 0xFF909090 }, // only the last eight digits count
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseSkinColour (c.text).getARGB(), c.argb) << '"' << c.text << '"';
}

// The flags are bits that add up: centred is 4 + 32 = 36, centredLeft 1 + 32 = 33 and centredTop 4
// + 8 = 12. Text that is no exact name is read as a number from its start, so "9px" gives 9 and
// "CentredLeft" gives 0.
TEST (SkinValues, JustificationByNameOrNumber)
{
    const struct
    {
        const char* text;
        int flags;
    } cases[] = {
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
        { "33", 33 },
        { " 36", 36 },
        { "9px", 9 },
        { "CentredLeft", 0 },
        { "", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseSkinJustification (c.text), c.flags) << '"' << c.text << '"';
    // The table holds plain numbers; this ties one of them, 33, to the library's own constant.
    EXPECT_EQ (parseSkinJustification ("centredLeft"), juce::Justification::centredLeft);
}

// Reading skips leading blanks, takes a sign and stops at the first character that is not a digit.
// "12abc" therefore gives 12, and "- 5" gives 0 because the blank after the sign ends the number.
// Values beyond the range of int stop at its limits and do not wrap round.
TEST (SkinValues, IntegersAndBooleans)
{
    const struct
    {
        const char* text;
        int value;
    } integers[] = {
        { "42", 42 },
        { "  -17", -17 },
        { "+8", 8 },
        { "12abc", 12 },
        { "abc", 0 },
        { "", 0 },
        { "- 5", 0 },
        { "99999999999", std::numeric_limits<int>::max() },
        { "-99999999999", std::numeric_limits<int>::min() },
    };
    for (const auto& c : integers)
        EXPECT_EQ (parseSkinInt (c.text), c.value) << '"' << c.text << '"';

    // Leading blanks, capitals and single letters are accepted for true, but "on" is not one of
    // its words.
    for (auto* text : { "1", "true", "True", "yes", "Y", "  t" })
        EXPECT_TRUE (parseSkinBool (text)) << '"' << text << '"';
    for (auto* text : { "0", "false", "no", "", "on", " " })
        EXPECT_FALSE (parseSkinBool (text)) << '"' << text << '"';
}

// Commas, semicolons and blanks all separate the numbers. An empty or unreadable field still keeps
// its place as 0, so "10,,30,40" has y 0 and width 30; missing fields at the end are 0, and a
// fifth number is ignored.
TEST (SkinValues, RectanglesWithAndWithoutBlanks)
{
    const struct
    {
        const char* text;
        juce::Rectangle<int> rect;
    } cases[] = {
        { "10,20,30,40", { 10, 20, 30, 40 } },
        { "10, 20, 30, 40", { 10, 20, 30, 40 } },
        { "  10 ,20 ,\t30,\n40", { 10, 20, 30, 40 } },
        { "10 20 30 40", { 10, 20, 30, 40 } },
        { "10;20;30;40", { 10, 20, 30, 40 } },
        { "10,,30,40", { 10, 0, 30, 40 } },
        { "10,20", { 10, 20, 0, 0 } },
        { "1,2,3,4,5", { 1, 2, 3, 4 } },
        { "-5,x,7,8", { -5, 0, 7, 8 } },
        { "", { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseSkinRectangle (c.text), c.rect) << '"' << c.text << '"';
}

// Without a default of its own, a call for an absent attribute gives 0, false or the transparent
// juce::Colour(). The 36 passed to some calls is the value of centred.
TEST (SkinValues, AttributesTakeTheirDefaultsWhenAbsent)
{
    auto element = juce::parseXML (R"(<Widget name="w" size="12.5" on="yes" tint="white" just="centred"/>)");
    ASSERT_NE (element, nullptr);

    EXPECT_EQ (getSkinInt (*element, "missing"), 0);
    EXPECT_EQ (getSkinInt (*element, "missing", 36), 36);
    EXPECT_DOUBLE_EQ (getSkinReal (*element, "size"), 12.5);
    EXPECT_DOUBLE_EQ (getSkinReal (*element, "missing", 1.0), 1.0);
    EXPECT_TRUE (getSkinBool (*element, "on"));
    EXPECT_FALSE (getSkinBool (*element, "missing"));
    EXPECT_EQ (getSkinColour (*element, "tint"), juce::Colours::white);
    EXPECT_EQ (getSkinColour (*element, "missing"), juce::Colour());
    EXPECT_EQ (getSkinJustification (*element, "just"), 36);
    EXPECT_EQ (getSkinJustification (*element, "missing", 36), 36);
}

// Bounds win over the four attributes when they hold text, but empty bounds count as absent. Each
// of the four that is missing is 0, so positionX 5 and width 6 alone give 5, 0, 6, 0.
TEST (SkinValues, PositionFromBoundsElseFromItsFourAttributes)
{
    const struct
    {
        const char* xml;
        juce::Rectangle<int> rect;
    } cases[] = {
        { R"(<W bounds="10,20,30,40" positionX="1" positionY="2" width="3" height="4"/>)", { 10, 20, 30, 40 } },
        { R"(<W bounds="" positionX="1" positionY="2" width="3" height="4"/>)", { 1, 2, 3, 4 } },
        { R"(<W positionX="5" width="6"/>)", { 5, 0, 6, 0 } },
    };

    for (const auto& c : cases)
    {
        auto element = juce::parseXML (c.xml);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (getSkinPosition (*element), c.rect) << c.xml;
    }
}

// An absent or empty colour leaves the widget its own; of several spellings
// the first that gives a colour counts.
TEST (SkinValues, AColourOnlyWhereTheElementGivesOne)
{
    auto element = juce::parseXML (R"(<W tint="white" empty="" other="909090"/>)");
    ASSERT_NE (element, nullptr);

    // The getters run while this array is built, so the element must have been checked for null
    // before it. An empty optional keeps "not given" apart from a colour that is given as
    // transparent. In the list of four names, "missing" and "empty" are passed over and "other" is
    // taken before "tint", its six digits read as the opaque 0xFF909090.
    const struct
    {
        std::optional<juce::Colour> read;
        std::optional<juce::Colour> expected;
        const char* what;
    } cases[] = {
        { getSkinColourIfGiven (*element, "tint"), juce::Colours::white, "given" },
        { getSkinColourIfGiven (*element, "empty"), std::nullopt, "empty" },
        { getSkinColourIfGiven (*element, "missing"), std::nullopt, "absent" },
        { getSkinColourIfGiven (*element, { "missing", "empty", "other", "tint" }), juce::Colour (0xFF909090), "first given" },
        { getSkinColourIfGiven (*element, { "missing", "empty" }), std::nullopt, "none given" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.read, c.expected) << c.what;
}
