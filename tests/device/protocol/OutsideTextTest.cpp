// Text from bytes a unit or a web server sent: UTF-8 when they are well-formed
// UTF-8, else an eight-bit code, ended by a zero byte or by the bytes given and
// never read past them (each case's bytes sit in a heap block of their exact
// size, which the address sanitizer guards).

#include "base/OutsideText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST (OutsideText, ReadsWellFormedUtf8AsItAndAnythingElseAsAnEightBitCode)
{
    const struct
    {
        const char* what;
        std::vector<juce::uint8> bytes;
        const char* expectedUtf8;
    } cases[] = {
        { "ASCII", { 'C', 'a', 'b', ' ', '1' }, "Cab 1" },
        { "UTF-8 of two, three and four bytes", { 'C', 'a', 'f', 0xC3, 0xA9, ' ', 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x8E, 0xB8 }, "Caf\xc3\xa9 \xe2\x82\xac\xf0\x9f\x8e\xb8" },
        { "a lone 0xFF", { 0xFF }, "\xc3\xbf" },
        { "an eight-bit name", { 'C', 'a', 'f', 0xE9, ' ', 0x80, '5' }, "Caf\xc3\xa9 \xe2\x82\xac"
                                                                        "5" },
        { "a sequence cut short at the end", { 'C', 'a', 'b', ' ', 0xE2, 0x82 }, "Cab \xc3\xa2\xe2\x80\x9a" },
        { "a lead byte last", { '4', 'x', '1', '2', 0xC3 }, "4x12\xc3\x83" },
        { "an overlong slash", { 'a', 0xC0, 0xAF, 'b' }, "a\xc3\x80\xc2\xaf"
                                                         "b" },
        { "an overlong digit of three bytes", { 0xE0, 0x80, 0xB3, '.', '6' }, "\xc3\xa0\xe2\x82\xac\xc2\xb3.6" },
        { "a surrogate half", { 0xED, 0xA0, 0xBD }, "\xc3\xad\xc2\xa0\xc2\xbd" },
        { "past U+10FFFF", { 0xF4, 0xA0, 0x80, 0x80 }, "\xc3\xb4\xc2\xa0\xe2\x82\xac\xe2\x82\xac" },
        { "a zero ends the text", { 'R', 'o', 'o', 'm', 0, 0xFF, 'x' }, "Room" },
        { "a zero inside a sequence", { 'R', 0xC3, 0, 0xA9 }, "R\xc3\x83" },
        { "padding of blanks stays", { 'R', 'o', 'o', 'm', ' ', ' ' }, "Room  " },
        { "nothing", {}, "" },
    };

    for (const auto& c : cases)
    {
        const auto block = std::make_unique<juce::uint8[]> (c.bytes.size());
        std::copy (c.bytes.begin(), c.bytes.end(), block.get());
        EXPECT_EQ (textFromOutsideBytes (block.get(), c.bytes.size()), juce::String (juce::CharPointer_UTF8 (c.expectedUtf8))) << c.what;
    }
    EXPECT_TRUE (textFromOutsideBytes (nullptr, 4).isEmpty());
}
