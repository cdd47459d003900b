/*
 * Turns a run of START, DATA and END frames into one array of words. addFrame picks the handler by
 * function id; START records the expected count, DATA appends at gatheredWords, and END stores the
 * check word. For a file the handlers judge each frame as it comes, while for device replies the
 * XOR is left to isComplete. The caller feeds frames in order and asks isComplete after the last
 * one.
 */
#include "device/protocol/SysExImageAssembler.h"

#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"

namespace
{
bool parseStart (SysExImageAssembler::Family family, SysExView frame, int& field, int& wordCount)
{
    if (family == SysExImageAssembler::Family::cabIR)
        return parseCabIRStart (frame, field, wordCount);

    // The raw parser writes 16-bit values, so they pass through locals; field and wordCount stay
    // untouched when it fails.
    juce::uint16 index = 0, count = 0;

    if (! parseRawIRStart (frame, index, count))
        return false;

    field = index;
    wordCount = count;
    return true;
}

bool parseData (SysExImageAssembler::Family family, SysExView frame, IRDataWords& data)
{
    return family == SysExImageAssembler::Family::cabIR ? parseCabIRData (frame, data) : parseRawIRData (frame, data);
}

bool parseEnd (SysExImageAssembler::Family family, SysExView frame, juce::uint32& value)
{
    return family == SysExImageAssembler::Family::cabIR ? parseCabIREnd (frame, value) : parseRawIREnd (frame, value);
}

SysExImageAssembler::Frame asFrame (bool ok)
{
    return ok ? SysExImageAssembler::Frame::accepted : SysExImageAssembler::Frame::failed;
}
} // namespace

namespace
{
// The returned pointer stays in use for the assembler's whole life, so the caller must not resize
// the block until the assembler is gone.
juce::uint32* sizedForCapacity (juce::MemoryBlock& block, int capacity)
{
    block.setSize (static_cast<size_t> (juce::jmax (0, capacity)) * sizeof (juce::uint32));
    return static_cast<juce::uint32*> (block.getData());
}
} // namespace

SysExImageAssembler::SysExImageAssembler (Family familyToUse, Source sourceToUse, int capacityInWords, juce::MemoryBlock& wordsOut)
    : family (familyToUse), source (sourceToUse), capacity (juce::jmax (0, capacityInWords)), block (&wordsOut), words (sizedForCapacity (wordsOut, capacityInWords))
{
}

// A null array gets capacity 0, so a DATA frame that carries words fails before anything is
// copied.
SysExImageAssembler::SysExImageAssembler (Family familyToUse, Source sourceToUse, juce::uint32* wordsOut, int capacityInWords)
    : family (familyToUse), source (sourceToUse), capacity (wordsOut != nullptr ? juce::jmax (0, capacityInWords) : 0), block (nullptr), words (wordsOut)
{
}

// The block has its final size only after this runs, so it must outlive the assembler and its size
// should not be read earlier.
SysExImageAssembler::~SysExImageAssembler()
{
    if (block != nullptr)
        block->setSize (static_cast<size_t> (gatheredWords) * sizeof (juce::uint32));
}

SysExImageAssembler::Frame SysExImageAssembler::addFrame (SysExView frame)
{
    // For a file this comes before the function test, so even a frame foreign to the image fails
    // after END or with a bad checksum.
    if (source == Source::file && (endSeen || ! hasValidSysExChecksum (frame)))
        return Frame::failed;

    const auto function = frame.functionId();
    const auto isCab = family == Family::cabIR;

    if (function == (isCab ? SYSEX_CABIR_START : SYSEX_RAWIR_START))
        return addStart (frame);

    if (function == (isCab ? SYSEX_CABIR_DATA : SYSEX_RAWIR_DATA))
        return addData (frame);

    if (function == (isCab ? SYSEX_CABIR_END : SYSEX_RAWIR_END))
        return addEnd (frame);

    return Frame::notImageFrame;
}

SysExImageAssembler::Frame SysExImageAssembler::addStart (SysExView frame)
{
    if (source == Source::file && startSeen)
        return Frame::failed;

    int field = 0, wordCount = 0;

    if (! parseStart (family, frame, field, wordCount))
        return Frame::failed;

    if (source == Source::deviceReplies)
        gatheredWords = 0;

    startSeen = true;
    startField = field;
    startWordCount = wordCount;
    // DATA is accepted without a START, so a file's late START must also cover the words already
    // gathered.
    return asFrame (startWordCount <= capacity && getWordCount() <= startWordCount);
}

SysExImageAssembler::Frame SysExImageAssembler::addData (SysExView frame)
{
    if (! parseData (family, frame, data) || getWordCount() + data.count > capacity)
        return Frame::failed;

    // With a START count of 64 and 40 words gathered, a DATA frame of 32 would reach 72 and fails,
    // leaving the 40 in place.
    if (source == Source::file && startSeen && getWordCount() + data.count > startWordCount)
        return Frame::failed;

    auto* end = words + gatheredWords;
    std::copy_n (static_cast<const juce::uint32*> (data.words.getData()), data.count, end);
    gatheredWords += data.count;
    return Frame::accepted;
}

SysExImageAssembler::Frame SysExImageAssembler::addEnd (SysExView frame)
{
    if (source == Source::file && ! startSeen)
        return Frame::failed;

    if (! parseEnd (family, frame, checkWord))
        return Frame::failed;

    endSeen = true;

    if (source == Source::deviceReplies)
        return Frame::accepted;

    // The file's XOR is compared here and not again in isComplete, so the caller has to heed this
    // result.
    return asFrame (getWordCount() == startWordCount && xorOfWords() == checkWord);
}

bool SysExImageAssembler::isComplete() const
{
    const auto countMet = ! startSeen || getWordCount() == startWordCount;

    if (source == Source::file)
        return getWordCount() > 0 && countMet;

    return countMet && xorOfWords() == checkWord;
}

juce::uint32 SysExImageAssembler::xorOfWords() const
{
    juce::uint32 sum = 0;
    const auto* w = getWords();

    for (int i = 0; i < gatheredWords; ++i)
        sum ^= w[i];

    return sum;
}
