/*
 * Checks the session file format through four entry points: write and read on disk, fromXml on a
 * parsed document, and parse on raw text. Most refusal cases start from one valid slot text and
 * spoil a single thing by string replacement, so the reason for a refusal stays clear. The last
 * test goes further and opens a session whose paths belong to another operating system, saves it
 * again and then locates one of the files.
 */
#include "EngineTestSupport.h"

#include "ir/core/IRNameHelpers.h"
#include "ir/engine/SessionFile.h"
#include "ir/engine/TavrinSession.h"

#include <gtest/gtest.h>

namespace
{
// The files named here need not exist, since writing and reading a session file only handles their
// paths. Values such as -6.0206, 3.3 and 0.37 have no exact binary form, so they come back equal
// only if enough digits are written.
SessionFile::Content sampleContent (const juce::File& folder)
{
    SessionFile::Content content;
    content.serialMix = true;

    SessionFile::Slot first;
    first.number = 0;
    first.channel = 2;
    first.parameters.path = folder.getChildFile ("cab one.wav").getFullPathName();
    first.parameters.level = -6.0206;
    first.parameters.processingMode = ProcessingMode::minimumPhase;
    first.parameters.dephase = 3.3;
    first.parameters.delay = 0.37;
    first.parameters.lowCut = 80.5;
    first.parameters.highCut = 9000.0;
    first.parameters.phaseInverted = true;
    first.parameters.muted = true;

    SessionFile::Slot reference;
    // The highest slot number the format takes; 9 is refused below.
    reference.number = 8;
    // The characters &, <, > and the quote must be escaped in an XML attribute, so this path fails
    // to come back if the writer leaves one bare.
    reference.parameters.path = folder.getChildFile ("ref & <odd>\".wav").getFullPathName();
    reference.parameters.lowCut = 20.0;
    reference.parameters.highCut = 20000.0;
    reference.parameters.soloed = true;

    content.slots = { first, reference };
    return content;
}

// An IR's path as this system writes an absolute one.
juce::String irPath()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("a.wav").getFullPathName();
}

// The tests edit this text by exact match, for instance channel="1", so spelling and values must
// stay in step with their replace calls. An edit that no longer matches leaves the slot valid, and
// the refusal it should cause then fails the test. The two cuts sit right on their limits, 20 and
// 20000.
juce::String validSlot()
{
    return R"(<slot slot="2" path=")" + irPath() + R"(" channel="1" level="0" muted="0" soloed="0")"
           + R"( phaseInverted="0" dephase="0" processingMode="1" delay="0" lowCut="20" highCut="20000"/>)";
}

// Puts the text in as it is, so a caller can pass two slots, another element or broken markup.
juce::String documentWithSlot (const juce::String& slot)
{
    return R"(<?xml version="1.0"?><tavrin-session version="1" serial-mix="0">)" + slot + "</tavrin-session>";
}

// Goes through the JUCE parser directly and not through SessionFile::parse. A text the parser
// itself rejects also gives false, so the result does not tell which of the two refused it.
bool parses (const juce::String& text)
{
    const auto xml = juce::parseXML (text);
    SessionFile::Content content;
    return xml != nullptr && SessionFile::fromXml (*xml, content);
}
} // namespace

TEST (SessionFile, WritesAndReadsBackEverySetting)
{
    // The holder only supplies an unused name in the temporary folder; the test makes a directory
    // of it and must empty that itself with deleteRecursively.
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("session.cls");
    const auto written = sampleContent (folder);

    ASSERT_TRUE (SessionFile::write (file, written));
    SessionFile::Content read;
    ASSERT_TRUE (SessionFile::read (file, read));

    EXPECT_TRUE (read.serialMix);
    // Must stop the test on a mismatch, because the loop indexes both lists by the same number.
    ASSERT_EQ (read.slots.size(), written.slots.size());
    for (size_t i = 0; i < read.slots.size(); ++i)
    {
        EXPECT_EQ (read.slots[i].number, written.slots[i].number);
        EXPECT_EQ (read.slots[i].channel, written.slots[i].channel);
        EXPECT_EQ (read.slots[i].parameters, written.slots[i].parameters) << "slot " << i;
        // sampleContent never sets index, yet the parameters compare equal above, so that
        // comparison leaves index out. Reading must fill it from the slot number, here 0 and 8.
        EXPECT_EQ (read.slots[i].parameters.index, written.slots[i].number);
    }
    folder.deleteRecursively();
}

TEST (SessionFile, RefusesEveryMalformedOrOutOfRangeValue)
{
    // The unspoiled slot has to pass first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE (parses (documentWithSlot (validSlot())));

    // Numeric cases lie just past a limit where there is one: slot 9, channels 0 and 4, delay
    // 1.01, low cut 19.9, high cut 20001. The others show that a duplicate slot number, a missing
    // attribute, text after a number, NaN and infinity are refused and not replaced by a default.
    const struct
    {
        const char* what;
        juce::String text;
    } cases[] = {
        { "not XML", "tavrin" },
        { "other root", R"(<session version="1" serial-mix="0"/>)" },
        { "newer version", R"(<tavrin-session version="2" serial-mix="0"/>)" },
        { "no version", R"(<tavrin-session serial-mix="0"/>)" },
        { "serial-mix not a flag", R"(<tavrin-session version="1" serial-mix="yes"/>)" },
        { "unknown element", documentWithSlot ("<knob/>") },
        { "slot number 9", documentWithSlot (validSlot().replace ("slot=\"2\"", "slot=\"9\"")) },
        { "same slot twice", documentWithSlot (validSlot() + validSlot()) },
        { "relative path", documentWithSlot (validSlot().replace (irPath(), "a.wav")) },
        { "empty path", documentWithSlot (validSlot().replace (irPath(), "")) },
        { "channel 0", documentWithSlot (validSlot().replace ("channel=\"1\"", "channel=\"0\"")) },
        { "channel 4", documentWithSlot (validSlot().replace ("channel=\"1\"", "channel=\"4\"")) },
        { "level NaN", documentWithSlot (validSlot().replace ("level=\"0\"", "level=\"nan\"")) },
        { "level infinite", documentWithSlot (validSlot().replace ("level=\"0\"", "level=\"inf\"")) },
        { "level with trailing text", documentWithSlot (validSlot().replace ("level=\"0\"", "level=\"0dB\"")) },
        { "delay above 1 ms", documentWithSlot (validSlot().replace ("delay=\"0\"", "delay=\"1.01\"")) },
        { "negative delay", documentWithSlot (validSlot().replace ("delay=\"0\"", "delay=\"-0.1\"")) },
        { "low cut below 20 Hz", documentWithSlot (validSlot().replace ("lowCut=\"20\"", "lowCut=\"19.9\"")) },
        { "high cut above 20 kHz", documentWithSlot (validSlot().replace ("highCut=\"20000\"", "highCut=\"20001\"")) },
        { "processing mode 4", documentWithSlot (validSlot().replace ("processingMode=\"1\"", "processingMode=\"4\"")) },
        { "dephase above 10", documentWithSlot (validSlot().replace ("dephase=\"0\"", "dephase=\"11\"")) },
        { "muted 2", documentWithSlot (validSlot().replace ("muted=\"0\"", "muted=\"2\"")) },
        { "missing high cut", documentWithSlot (validSlot().replace ("highCut=\"20000\"", "")) },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (parses (c.text)) << c.what;
}

TEST (SessionFile, ReadsAnIRPathAbsoluteOnAnySystemAndRefusesARelativeOne)
{
    const struct
    {
        const char* what;
        juce::String path;
        bool valid;
    } cases[] = {
        { "POSIX path", "/home/u/IRs/cab.wav", true },
        { "drive path", "C:\\IRs\\cab.wav", true },
        { "drive path with slashes", "d:/IRs/cab.wav", true },
        { "UNC path", "\\\\studio\\IRs\\cab.wav", true },
        { "this system's path", irPath(), true },
        { "relative path", "cab.wav", false },
        { "path from the parent folder", "../x.wav", false },
    };

    for (const auto& c : cases)
    {
        const auto xml = juce::parseXML (documentWithSlot (validSlot().replace (irPath(), c.path)));
        // Asserted apart from the next check, so a refusal of a relative path is known to come
        // from fromXml and not from the XML parser.
        ASSERT_NE (xml, nullptr) << c.what;
        SessionFile::Content content;
        EXPECT_EQ (SessionFile::fromXml (*xml, content), c.valid) << c.what;
        if (c.valid)
        {
            // The path must come back character for character, with its slashes not turned to
            // those of this system: "d:/IRs/cab.wav" keeps its forward ones.
            EXPECT_EQ (content.slots.at (0).parameters.path, c.path) << c.what;
        }
    }
}

TEST (SessionFile, NestingDeeperThanTheFormatNeverReachesTheParser)
{
    // The parser recurses once per level; 100,000 levels (about 700 kB) would
    // exhaust the stack.
    const auto open = juce::String::repeatedString ("<a>", 100000);
    const auto deep = open + juce::String::repeatedString ("</a>", 100000);
    // Left without its end tag, so each case can decide what follows and whether the root is
    // closed at all.
    const juce::String root = R"(<tavrin-session version="1" serial-mix="0">)";

    // The entity case is tiny as text but refers to itself, so its depth shows only on expansion;
    // counting tags in the text would not find it.
    const struct
    {
        const char* what;
        juce::String text;
    } refused[] = {
        { "nested elements", root + deep + "</tavrin-session>" },
        { "nested under a slot", documentWithSlot (validSlot().replace ("/>", ">" + deep + "</slot>")) },
        // The parser reads on past a broken attribute, so the elements behind
        // it count although a naive scan would take them for a quoted value.
        { "behind a broken attribute", root + R"(<slot x")" + deep + R"("/></tavrin-session>)" },
        { "built by a recursive entity", R"(<!DOCTYPE r [<!ENTITY e "<a>&e;</a>">]><tavrin-session>&e;</tavrin-session>)" },
        { "nested without a root end", root + open },
        // The parser loops for ever on an instruction followed by text.
        { "text after an instruction", root + "<?z?>x</tavrin-session>" },
        { "text after an instruction and a comment", root + validSlot() + " <?z?> <!-- c -->x" + validSlot() + "</tavrin-session>" },
    };
    for (const auto& c : refused)
    {
        SessionFile::Content content;
        // Takes the raw text, because the refusal has to come before the parser runs. If that
        // check is lost, expect this test to crash or hang and not to report a failure.
        EXPECT_FALSE (SessionFile::parse (c.text, content)) << c.what;
    }

    // These keep the check from being too strict: tags inside a comment do not count as depth, and
    // neither an instruction nor a stray tag after the root's end spoils the file. The character
    // references &#65; and &#x42; stand for A and B.
    const struct
    {
        const char* what;
        juce::String text;
    } accepted[] = {
        { "the written form", documentWithSlot (validSlot()) },
        { "comments and instructions anywhere between elements",
          "<!-- " + deep + R"( --><?x y?><tavrin-session version="1" serial-mix="0"><!-- a --> <?z?>)" + validSlot() + "</tavrin-session><a>" },
        { "characters a path may hold", documentWithSlot (validSlot().replace ("a.wav", "&lt;&gt;&amp;&quot;&apos;&#65;&#x42; it's.wav")) },
    };
    for (const auto& c : accepted)
    {
        SessionFile::Content content;
        EXPECT_TRUE (SessionFile::parse (c.text, content)) << c.what;
    }
}

// The parser takes a name that starts with a digit, '-' or '.' and builds an
// element or attribute of it that XML has no room for; a session holding one
// is damaged, and is refused before the parser sees it.
TEST (SessionFile, NamesXmlHasNoRoomForNeverReachTheParser)
{
    const juce::String root = R"(<tavrin-session version="1" serial-mix="0">)";
    // Unknown attributes with proper names are accepted, as the last case shows, so the attribute
    // refusals come from the names alone. That case also has a digit, '-' and '.' after the first
    // character, where XML allows them.
    const struct
    {
        const char* what;
        juce::String text;
        bool accepted;
    } cases[] = {
        { "an attribute named by a digit", documentWithSlot (validSlot().replace ("<slot ", "<slot 1=\"x\" ")), false },
        { "an attribute named from '-'", documentWithSlot (validSlot().replace ("<slot ", "<slot -x=\"\" ")), false },
        { "a root attribute named from '.'", documentWithSlot (validSlot()).replace ("serial-mix=\"0\"", "serial-mix=\"0\" .x=\"1\""), false },
        { "an element named by a digit", root + validSlot() + "<10/></tavrin-session>", false },
        { "an element named from '-'", root + "<-/>" + validSlot() + "</tavrin-session>", false },
        { "an end tag named from '.'", root + validSlot() + "</.a></tavrin-session>", false },
        { "names from a letter, '_' and ':'", documentWithSlot (validSlot().replace ("<slot ", "<slot _1=\"\" x:y-z.2=\"\" :a=\"\" ")), true },
    };
    for (const auto& c : cases)
    {
        SessionFile::Content content;
        EXPECT_EQ (SessionFile::parse (c.text, content), c.accepted) << c.what;
    }
}

TEST (SessionFile, ReplacesAnOldFileAndRefusesTargetsItCannotWrite)
{
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("kept.cls");
    ASSERT_TRUE (file.replaceWithText ("old content, longer than nothing at all"));

    ASSERT_TRUE (SessionFile::write (file, sampleContent (folder)));
    SessionFile::Content read;
    EXPECT_TRUE (SessionFile::read (file, read));
    // Counted before the file "plain" is made below, so only the session file itself may be here.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left behind";

    const auto plainFile = folder.getChildFile ("plain");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    // Two targets that cannot be written: an existing folder, and a path whose parent is an
    // ordinary file.
    EXPECT_FALSE (SessionFile::write (folder, sampleContent (folder)));
    EXPECT_FALSE (SessionFile::write (plainFile.getChildFile ("x.cls"), sampleContent (folder)));
    EXPECT_TRUE (SessionFile::read (file, read)) << "the good file stays as it was";
    folder.deleteRecursively();
}

TEST (SessionFile, AnIRPathOfAnotherSystemOpensAsAFileToLocate)
{
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    TavrinSession session (nullptr);
    const auto present = folder.getChildFile ("present.wav");
    ASSERT_TRUE (writeTestWav (present, { makeTestIR (8192, 1) }, 8192));

    // Which paths are another system's depends on the one this runs on.
    juce::StringArray foreign;
    // On Linux and macOS the drive and UNC paths are foreign; on Windows it is the POSIX one.
    for (const auto* path : { "/home/u/IRs/cab.wav", "C:\\IRs\\cab.wav", "\\\\studio\\IRs\\cab.wav" })
        if (! juce::File::isAbsolutePath (path))
            foreign.add (path);
    // With an empty list the loops below would check nothing and still pass.
    ASSERT_FALSE (foreign.isEmpty());

    SessionFile::Content written;
    for (int i = 0; i < foreign.size(); ++i)
    {
        SessionFile::Slot slot;
        // The slot number equals the position in the list, which lets the checks below pair slot i
        // with foreign[i].
        slot.number = i;
        slot.parameters.path = foreign[i];
        slot.parameters.level = -4.0;
        slot.parameters.lowCut = SlotParameters::lowCutOffHz;
        slot.parameters.highCut = SlotParameters::highCutOffHz;
        written.slots.push_back (slot);
    }
    const auto file = folder.getChildFile ("elsewhere.cls");
    ASSERT_TRUE (SessionFile::write (file, written));

    // Where a Windows path is a legal file name, an IR of that name in the
    // working folder is not taken for it.
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());
    const auto slashSeparates = juce::File::isAbsolutePath ("/");
    // Where only '/' separates folders, "C:\IRs\cab.wav" is a single legal file name. A readable
    // IR of exactly that name is put in the working folder, so resolving the path against that
    // folder would load it and break the count of zero below.
    for (const auto& path : foreign)
        if (slashSeparates && ! path.containsChar ('/'))
        {
            ASSERT_TRUE (present.copyFileTo (folder.getChildFile (path)));
        }
    const auto opened = session.loadDocument (file);
    // The working folder belongs to the whole process, so it is put back right after the load and
    // before the temporary folder is deleted.
    workingFolder.setAsCurrentWorkingDirectory();
    ASSERT_TRUE (opened.wasOk()) << opened.getErrorMessage();

    // Opening succeeds although no slot gets its IR: each path is reported as missing, in slot
    // order, and none as unreadable.
    EXPECT_EQ (session.countLoadedSlots(), 0);
    EXPECT_EQ (session.getMissingFiles(), foreign);
    EXPECT_TRUE (session.getUnreadableFiles().empty());
    for (int i = 0; i < foreign.size(); ++i)
    {
        EXPECT_EQ (session.getMissingSlotPath ((unsigned) i), foreign[i]);
        EXPECT_FALSE (session.isSlotUnreadable ((unsigned) i));
        // The name must be cut at whichever separator the foreign path uses, not only at this
        // system's.
        EXPECT_EQ (fileNameOfAnySystemPath (session.getMissingFiles()[i]), "cab.wav") << "the file to locate";
    }

    // Saved again before it is located, the session keeps the path it had.
    const auto copy = folder.getChildFile ("copy.cls");
    ASSERT_TRUE (session.saveDocument (copy).wasOk());
    SessionFile::Content content;
    ASSERT_TRUE (SessionFile::read (copy, content));
    ASSERT_EQ (content.slots.size(), written.slots.size());
    EXPECT_EQ (content.slots[0].parameters, written.slots[0].parameters);

    // The missing file is identified by the path stored in the session. Locating it changes the
    // slot's path and must leave the level at -4.0.
    ASSERT_TRUE (session.relocateMissingFile (foreign[0], present));
    SlotParameters relocated;
    session.getSlotParameters (0, relocated);
    EXPECT_EQ (relocated.path, present.getFullPathName());
    EXPECT_EQ (relocated.level, -4.0);
    folder.deleteRecursively();
}
