#pragma once

#include "device/protocol/SysExParsers.h"

// Gathers an IR image that travels as START, DATA and END frames (a cab-IR
// image or a raw-IR dump) into a block of 32-bit words in native order, and
// checks the frames against each other. The words go into a block the caller
// owns, so what was gathered before a failing frame stays there. A block is
// sized for the whole capacity once, when the assembler starts, and cut to the
// words gathered when it goes; an array is filled as it is: no frame allocates.
//
// The rules depend on where the frames come from:
// - A file is read as it lies on disk. Nothing checked it before, so every
//   frame's checksum is checked here; START and END come at most once, END
//   needs a START, closes the image and must match its word count and XOR,
//   and a DATA frame beyond the START's count fails at once. An image without
//   END is whole on its START's count alone (files cut after their last DATA
//   frame load).
// - Device replies reach a request only once the reply matchers accepted
//   their checksums. The unit may start a dump over, so a repeated START
//   discards the words before it; the image is whole when its XOR equals the
//   last END's value (0 without an END) and a START's count was met.
// One assembler gathers one image; it is a plain object used by one thread.
class SysExImageAssembler
{
public:
    enum class Family
    {
        cabIR,
        rawIR,
    };

    enum class Source
    {
        file,
        deviceReplies,
    };

    enum class Frame
    {
        accepted,
        failed,
        notImageFrame, // a function of neither START, DATA nor END of the family
    };

    SysExImageAssembler (Family family, Source source, int capacityInWords, juce::MemoryBlock& words);
    // The same gathering into the caller's array of capacityInWords words,
    // which is never resized: for decoding a file into a buffer kept for it.
    SysExImageAssembler (Family family, Source source, juce::uint32* words, int capacityInWords);
    ~SysExImageAssembler();

    Frame addFrame (SysExView frame);

    bool isComplete() const;

    int getWordCount() const noexcept { return gatheredWords; }
    // The gathered words; getWordCount of them.
    const juce::uint32* getWords() const noexcept { return words; }
    bool hasStart() const noexcept { return startSeen; }
    // START's first field: the slot of a cab-IR image, the index of a raw dump.
    int getStartField() const noexcept { return startField; }

private:
    Frame addStart (SysExView frame);
    Frame addData (SysExView frame);
    Frame addEnd (SysExView frame);
    juce::uint32 xorOfWords() const;

    const Family family;
    const Source source;
    const int capacity;
    // The block cut to the words gathered when the assembler goes; null when
    // the caller gave an array.
    juce::MemoryBlock* const block;
    juce::uint32* const words;
    int gatheredWords = 0;
    // One DATA frame's words, reused by every frame.
    IRDataWords data;
    bool startSeen = false;
    bool endSeen = false;
    int startField = -1;
    int startWordCount = 0;
    juce::uint32 checkWord = 0;
};
