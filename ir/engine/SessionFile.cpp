/*
 * Saves a session as an XML root with one child per slot, and reads it back strictly. Writing runs
 * from toXml through writeSlot to replaceFileContents. Reading runs from read through parse and
 * fromXml to readSlot, and the first bad value fails the whole document. Content is filled while
 * the reading goes on, so a caller must look at the result before using it.
 */
#include "ir/engine/SessionFile.h"

#include "base/EnumNumber.h"
#include "ir/core/FileData.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/engine/FlatXmlCheck.h"
#include "platform/FileRead.h"

#include <charconv>
#include <cmath>
#include <set>

namespace
{
// The writing and the reading side share these strings, so the two cannot drift apart; a renamed
// one no longer matches files already saved.
const char* const rootTag = "tavrin-session";
const char* const versionKey = "version";
const char* const serialMixKey = "serial-mix";
const char* const slotTag = "slot";
// The slot element carries its slot number under its own name.
const char* const slotNumberKey = "slot";
const char* const pathKey = "path";
const char* const channelKey = "channel";
const char* const levelKey = "level";
const char* const mutedKey = "muted";
const char* const soloedKey = "soloed";
const char* const phaseInvertedKey = "phaseInverted";
const char* const dephaseKey = "dephase";
const char* const processingModeKey = "processingMode";
const char* const delayKey = "delay";
const char* const lowCutKey = "lowCut";
const char* const highCutKey = "highCut";

// A session nests two levels, the root and its slots. The parser recurses
// once per level, so nothing deeper than a little beyond that reaches it.
constexpr int maxNesting = 4;

// Channel 3 is a stereo file whose channel was never chosen.
constexpr int firstChannel = 1;
constexpr int lastChannel = 3;

// Gives the shortest text that from_chars turns back into the identical double, with a point as
// the decimal separator in every locale: 0.1 is written as 0.1.
juce::String formatDouble (double value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value);
    // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
    return juce::String (text, (size_t) (result.ptr - text));
}

bool parseDouble (const juce::XmlElement& element, const char* key, double& out)
{
    if (! element.hasAttribute (key))
        return false;

    const auto text = element.getStringAttribute (key).toStdString();
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars (text.data(), end, out);
    // The end pointer catches trailing text: for 3.5dB, from_chars stops after 3.5 and reports no
    // error. The finite test is needed because from_chars also accepts inf and nan.
    return result.ec == std::errc() && result.ptr == end && std::isfinite (out);
}

// Both bounds are inclusive. Empty text, a leading space, a plus sign and a number too large for
// int fail in from_chars; 2.5 fails because the conversion stops at the point.
bool parseInt (const juce::XmlElement& element, const char* key, int low, int high, int& out)
{
    if (! element.hasAttribute (key))
        return false;

    const auto text = element.getStringAttribute (key).toStdString();
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars (text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && out >= low && out <= high;
}

// The bounds are the numbers of none and minimumPhase, so a mode numbered beyond them is refused
// until they are widened.
bool parseProcessingMode (const juce::XmlElement& element, ProcessingMode& out)
{
    int number = 0;
    return parseInt (element, processingModeKey, toNumber (ProcessingMode::none), toNumber (ProcessingMode::minimumPhase), number)
           && processingModeFromNumber (number, out);
}

// Accepts only the integers 0 and 1; a word such as true is refused. out changes only on success.
bool parseBool (const juce::XmlElement& element, const char* key, bool& out)
{
    int value = 0;
    if (! parseInt (element, key, 0, 1, value))
        return false;
    out = value != 0;
    return true;
}

bool parseDoubleInRange (const juce::XmlElement& element, const char* key, double low, double high, double& out)
{
    return parseDouble (element, key, out) && out >= low && out <= high;
}

void writeSlot (juce::XmlElement& slotElement, const SessionFile::Slot& slot)
{
    // Written as the engine applies them, so a saved session always reads back.
    const auto p = slot.parameters.limitedToMixerRanges();
    slotElement.setAttribute (slotNumberKey, slot.number);
    slotElement.setAttribute (pathKey, p.path);
    slotElement.setAttribute (channelKey, slot.channel);
    slotElement.setAttribute (levelKey, formatDouble (p.level));
    slotElement.setAttribute (mutedKey, p.muted ? 1 : 0);
    slotElement.setAttribute (soloedKey, p.soloed ? 1 : 0);
    slotElement.setAttribute (phaseInvertedKey, p.phaseInverted ? 1 : 0);
    slotElement.setAttribute (dephaseKey, formatDouble (p.dephase));
    slotElement.setAttribute (processingModeKey, toNumber (p.processingMode));
    slotElement.setAttribute (delayKey, formatDouble (p.delay));
    slotElement.setAttribute (lowCutKey, formatDouble (p.lowCut));
    slotElement.setAttribute (highCutKey, formatDouble (p.highCut));
}

// Stops at the first failure and leaves slot partly filled. The level need only be finite, because
// mixGain deals with values beyond either end of the fader. The cut-offs share one range and are
// not compared with each other, so a low cut above the high cut is accepted.
bool readSlot (const juce::XmlElement& element, SessionFile::Slot& slot)
{
    auto& p = slot.parameters;
    if (! parseInt (element, slotNumberKey, 0, 8, slot.number)
        || ! parseInt (element, channelKey, firstChannel, lastChannel, slot.channel)
        || ! parseProcessingMode (element, p.processingMode)
        || ! parseDouble (element, levelKey, p.level)
        || ! parseDoubleInRange (element, dephaseKey, 0.0, SlotParameters::maxDephase, p.dephase)
        || ! parseDoubleInRange (element, delayKey, 0.0, SlotParameters::maxDelayMs, p.delay)
        || ! parseDoubleInRange (element, lowCutKey, SlotParameters::lowCutOffHz, SlotParameters::highCutOffHz, p.lowCut)
        || ! parseDoubleInRange (element, highCutKey, SlotParameters::lowCutOffHz, SlotParameters::highCutOffHz, p.highCut)
        || ! parseBool (element, mutedKey, p.muted)
        || ! parseBool (element, soloedKey, p.soloed)
        || ! parseBool (element, phaseInvertedKey, p.phaseInverted))
        return false;

    p.path = element.getStringAttribute (pathKey);
    p.index = slot.number;
    // A session saved on another system names its IRs by that system's
    // paths; the session takes such an IR as one whose file is not here.
    return isAbsolutePathOfAnySystem (p.path);
}
} // namespace

std::unique_ptr<juce::XmlElement> SessionFile::toXml (const Content& content)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute (versionKey, version);
    root->setAttribute (serialMixKey, content.serialMix ? 1 : 0);
    for (const auto& slot : content.slots)
        writeSlot (*root->createNewChildElement (slotTag), slot);
    return root;
}

bool SessionFile::fromXml (const juce::XmlElement& root, Content& content)
{
    int fileVersion = 0;
    // The low and the high bound are both the current version, so a document of any other version
    // is refused.
    if (! root.hasTagName (rootTag)
        || ! parseInt (root, versionKey, version, version, fileVersion)
        || ! parseBool (root, serialMixKey, content.serialMix))
        return false;

    // content may still hold an earlier session, whose slots would otherwise stay in front of the
    // new ones.
    content.slots.clear();
    std::set<int> numbersSeen;
    for (const auto* child : root.getChildIterator())
    {
        Slot slot;
        if (! child->hasTagName (slotTag) || ! readSlot (*child, slot))
            return false;
        // insert reports false for a number already present, so two slots numbered 3 fail the
        // document instead of both being kept.
        if (! numbersSeen.insert (slot.number).second)
            return false;
        content.slots.push_back (slot);
    }
    return true;
}

namespace
{
// Why a file that could not be read is no session to read.
juce::String whyUnreadable (const juce::File& file)
{
    // A folder exists too and is no regular file, so it is asked about first to get the exact
    // reason. These tests run after the read has failed; when none of them explains it, the last
    // line answers.
    if (file.isDirectory())
        return "it is a folder.";
    if (! file.exists())
        return "there is no such file.";
    if (! isRegularFile (file))
        return "it is not a plain file (a device, a pipe or a socket).";
    if (file.getSize() > SessionFile::maxFileBytes)
        return "it is larger than a session file can be (" + juce::File::descriptionOfSizeInBytes (SessionFile::maxFileBytes) + ").";
    if (! file.hasReadAccess())
        return "you have no permission to read it.";
    return "it could not be read.";
}
} // namespace

juce::Result SessionFile::read (const juce::File& file, Content& content)
{
    const auto failure = [&file] (const juce::String& reason)
    { return juce::Result::fail ("Could not read " + file.getFullPathName() + ": " + reason); };

    juce::MemoryBlock data;
    if (! readRegularFile (file, (size_t) maxFileBytes, data))
        return failure (whyUnreadable (file));
    if (data.isEmpty())
        return failure ("it is empty.");
    // A block within maxFileBytes, 1048576 bytes, fits the int that createStringFromData takes.
    if (! parse (juce::String::createStringFromData (data.getData(), (int) data.getSize()), content))
        return failure ("it holds no session, or a damaged one.");
    return juce::Result::ok();
}

bool SessionFile::parse (const juce::String& text, Content& content)
{
    if (! isFlatXmlDocument (text, maxNesting))
        return false;

    juce::XmlDocument document (text);
    const auto root = document.getDocumentElement();
    return root != nullptr && fromXml (*root, content);
}

juce::Result SessionFile::write (const juce::File& file, const Content& content)
{
    if (file.isDirectory())
        return juce::Result::fail ("Could not write " + file.getFullPathName() + ": it is a folder.");
    if (! file.getParentDirectory().isDirectory())
        return juce::Result::fail ("Could not write " + file.getFullPathName() + ": " + file.getParentDirectory().getFullPathName() + " is not a folder.");

    // The string is kept in a local because toRawUTF8 points into its storage, which must last
    // until the call returns. The byte count leaves out the terminating zero.
    const auto text = toXml (content)->toString();
    return replaceFileContents (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
