// One assembler gathers IR images from files and from device replies; the
// frames it is given decide alike except where the two sources must differ.

#include "FrameTestHelpers.h"

#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExImageAssembler.h"

#include <numeric>

namespace
{
constexpr juce::uint8 model = 3;
// Three full DATA frames of 32 words for model 3; data() relies on such a multiple.
constexpr int wordCount = 96;

std::vector<juce::uint32> imageWords()
{
    std::vector<juce::uint32> words (wordCount);
    // Consecutive values make a lost or swapped frame visible. Their XOR is 0x60, not zero, which
    // the case without an END depends on.
    std::iota (words.begin(), words.end(), 0x0A0B0C0Du);
    return words;
}

juce::uint32 xorOf (const std::vector<juce::uint32>& words)
{
    return std::accumulate (words.begin(), words.end(), 0u, [] (juce::uint32 a, juce::uint32 b)
                            { return a ^ b; });
}

juce::MidiMessage start (int slot = 7)
{
    juce::MidiMessage m;
    buildCabIRStart (m, slot, wordCount, model);
    return m;
}

// Each frame takes 32 words without checking what is left, so the size must be a multiple of 32,
// as 96 and 64 are here; other sizes would read past the vector.
std::vector<juce::MidiMessage> data (const std::vector<juce::uint32>& words)
{
    std::vector<juce::MidiMessage> frames;
    for (size_t first = 0; first < words.size(); first += 32)
    {
        frames.emplace_back();
        buildCabIRData (frames.back(), words.data() + first, 32, model);
    }
    return frames;
}

juce::MidiMessage end (juce::uint32 checkWord)
{
    juce::MidiMessage m;
    buildCabIREnd (m, checkWord, model);
    return m;
}

std::vector<juce::MidiMessage> sequence (std::initializer_list<std::vector<juce::MidiMessage>> parts)
{
    std::vector<juce::MidiMessage> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

// True when every frame is taken and the image is whole at the end.
bool gathers (SysExImageAssembler::Source source, const std::vector<juce::MidiMessage>& frames, juce::MemoryBlock& words)
{
    // The assembler puts its words into the caller's block, which is how the test can compare both
    // results afterwards.
    SysExImageAssembler image (SysExImageAssembler::Family::cabIR, source, 2048, words);
    for (const auto& frame : frames)
        if (image.addFrame (frame) != SysExImageAssembler::Frame::accepted)
            return false;
    // Accepting each frame is not enough: a sequence that stops early is refused only here.
    return image.isComplete();
}
} // namespace

TEST (SysExImageAssembler, FilesAndRepliesApplyTheirOwnSequenceRules)
{
    const auto words = imageWords();
    const auto check = xorOf (words);
    // Built afresh rather than assigned over: assigning over a long message
    // leaks its old bytes in this JUCE version.
    std::vector<juce::MidiMessage> badChecksumData;
    // The size before the push is the index of the frame, so only the second of the three gets the
    // bad checksum.
    for (const auto& frame : data (words))
        badChecksumData.push_back (badChecksumData.size() == 1 ? withBadChecksum (frame) : frame);

    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> frames;
        bool fromFile;
        bool fromReplies;
    };
    // Files are strict about order and checksums but may lack an END. Device replies may restart,
    // lack a START, carry a bad frame checksum or go on after END, but they do need an END.
    // Neither source accepts a wrong XOR (0x61 instead of 0x60) or 64 words where START announced
    // 96.
    const Case cases[] = {
        { "a whole image", sequence ({ { start() }, data (words), { end (check) } }), true, true },
        { "the unit starts over", sequence ({ { start() }, data (words), { start() }, data (words), { end (check) } }), false, true },
        { "END without START", sequence ({ data (words), { end (check) } }), false, true },
        { "no END, the words' XOR not 0", sequence ({ { start() }, data (words) }), true, false },
        { "a DATA frame with a bad checksum", sequence ({ { start() }, badChecksumData, { end (check) } }), false, true },
        { "a frame after END", sequence ({ { start() }, data (words), { end (check), end (check) } }), false, true },
        { "END with the wrong XOR", sequence ({ { start() }, data (words), { end (check ^ 1) } }), false, false },
        { "fewer words than START announced", sequence ({ { start() }, data (std::vector<juce::uint32> (words.begin(), words.begin() + 64)), { end (check) } }), false, false },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock fromFile, fromReplies;
        EXPECT_EQ (gathers (SysExImageAssembler::Source::file, c.frames, fromFile), c.fromFile) << c.what;
        EXPECT_EQ (gathers (SysExImageAssembler::Source::deviceReplies, c.frames, fromReplies), c.fromReplies) << c.what;
        // Only when both sources accept the frames are there two whole images to compare;
        // otherwise a block may hold part of one.
        if (c.fromFile && c.fromReplies)
        {
            EXPECT_EQ (bytesOf (fromFile), bytesOf (fromReplies)) << c.what;
        }
    }
}

TEST (SysExImageAssembler, OtherFunctionsAreLeftToTheCaller)
{
    juce::MemoryBlock words;
    // Set up for the raw family, so the cab START below has the right shape but the wrong
    // function.
    SysExImageAssembler image (SysExImageAssembler::Family::rawIR, SysExImageAssembler::Source::deviceReplies, 8192, words);
    EXPECT_EQ (image.addFrame (start()), SysExImageAssembler::Frame::notImageFrame) << "a cab-IR frame in a raw dump";
    // A status message can arrive among the replies of a dump; notImageFrame hands it back to the
    // caller instead of failing the image.
    EXPECT_EQ (image.addFrame (deviceFrame (model, SYSEX_STATUS_MSG, { SYSEX_CONTROL_IRCAP, 0 })), SysExImageAssembler::Frame::notImageFrame);
    // Frames that were turned away must leave no trace, or a foreign START would count as the
    // beginning of this image.
    EXPECT_FALSE (image.hasStart());
}
