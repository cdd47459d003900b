/*
 * Feeds a fixed table of raw byte inputs to the two checks the session fuzz target is built on, so
 * that they are replayed in an ordinary test run. A failure prints the fixture's name, and the
 * loop goes on to the next input.
 */
#include "tests/fuzz/SessionFuzzInputs.h"

#include <gtest/gtest.h>

// Hostile inputs for the session file: the shapes its fuzz target was written
// against and any input that ever broke it. Every input goes through both of
// the target's checks.
namespace
{
using Bytes = std::vector<std::uint8_t>;

// The byte count leaves out the terminating null, so the checks see the text alone.
Bytes bytesOf (const juce::String& text)
{
    return Bytes (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
}

const std::vector<std::pair<const char*, Bytes>>& fixtures()
{
    // Built once, on the first call, and kept for the rest of the run; the test's loop binds names
    // and bytes by reference into this table.
    static const std::vector<std::pair<const char*, Bytes>> all {
        { "nothing", {} },
        { "100,000 nested elements", bytesOf (R"(<tavrin-session version="1" serial-mix="0">)" + juce::String::repeatedString ("<slot>", 100000)) },
        { "an entity that contains itself", bytesOf (R"(<!DOCTYPE r [<!ENTITY e "<a>&e;</a>">]><tavrin-session>&e;</tavrin-session>)") },
        { "a slot as written", bytesOf (R"(<tavrin-session version="1" serial-mix="1"><slot slot="8" path="/a/&amp;b.wav" channel="3")"
                                        R"( level="-3.5" muted="0" soloed="1" phaseInverted="0" dephase="0.25" processingMode="3")"
                                        R"( delay="1" lowCut="20" highCut="20000"/></tavrin-session>)") },
        { "a slot saved on Windows", bytesOf (R"(<tavrin-session version="1" serial-mix="0"><slot slot="0" path="C:\IRs\cab.wav" channel="1")"
                                              R"( level="0" muted="0" soloed="0" phaseInverted="0" dephase="0" processingMode="3")"
                                              R"( delay="0" lowCut="20" highCut="20000"/></tavrin-session>)") },
        { "UTF-16 with its mark", { 0xFF, 0xFE, '<', 0, 'a', 0, '/', 0, '>', 0 } },
        { "every slot ending, deep", { 0x07, 0x00, 0x00, 0x04, 0xFF, 0xFF, 0xF1, 0xFF, 0xFF, 0xF2, 0x00, 0x00, 0x03, 0x05 } },
    };
    return all;
}
} // namespace

TEST (SessionFuzzFixtures, ReplayedInputsKeepEveryProperty)
{
    for (const auto& [name, bytes] : fixtures())
    {
        // The first fixture is empty, so both checks have to accept a size of 0, for which data()
        // may be a null pointer.
        EXPECT_TRUE (sessionfuzz::exerciseSessionBytes (bytes.data(), bytes.size())) << name;
        EXPECT_TRUE (sessionfuzz::exerciseFramedSession (bytes.data(), bytes.size())) << name;
    }
}
