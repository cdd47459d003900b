#pragma once

#include "ir/engine/SlotParameters.h"

#include <vector>

/** The session document on disk: an XML file holding the series-mix flag and,
    for every loaded slot, its number, IR file, chosen channel and mixer
    settings. Stateless; every call works on its arguments only. */
class SessionFile
{
public:
    /** What one loaded slot keeps in the file. */
    struct Slot
    {
        int number = 0;
        int channel = 1;
        /** path and the mixer settings; index, name and the source flag are not kept. */
        SlotParameters parameters;
    };

    struct Content
    {
        bool serialMix = false;
        std::vector<Slot> slots;
    };

    static constexpr int version = 1;
    /** Larger files are not sessions; this bounds what a load reads. */
    static constexpr juce::int64 maxFileBytes = 1 << 20;

    static std::unique_ptr<juce::XmlElement> toXml (const Content& content);

    /** Fills content from a parsed document; false when any element or value is
        missing, unknown or out of range. */
    static bool fromXml (const juce::XmlElement& root, Content& content);

    /** Parses and validates a document's text; false leaves content
        unspecified. A text nested deeper than the format is refused before
        the parser sees it. */
    static bool parse (const juce::String& text, Content& content);

    /** Reads and validates a file; a failure, which leaves content
        unspecified, says which file and why. */
    static juce::Result read (const juce::File& file, Content& content);

    /** Writes through a temporary sibling that replaces the file only when
        complete, so a failed save leaves an existing file whole. Dephase, delay
        and cut-offs are written held to the mixer's ranges, so every file
        written reads back. A failure says which file and why. */
    static juce::Result write (const juce::File& file, const Content& content);
};
