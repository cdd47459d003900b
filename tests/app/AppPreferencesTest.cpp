/*
 * Checks how the settings file is found, read, checked and written. Tests of AppPreferences make a
 * ScopedTestHome first, then put raw XML in the file or save from one object, and load the result.
 * Helpers read the stored XML without the code under test, which tells a writer's mistake from a
 * reader's. Two tests replay byte inputs through the checks the fuzz targets use. Links, FIFOs and
 * the umask need POSIX calls.
 */
#include "app/ground/AppPreferences.h"
#include "app/ground/ToolTable.h"
#include "tests/app/AppTestSupport.h"
#include "tests/fuzz/SettingsFuzzInputs.h"
#include "tests/fuzz/SettingsMeaningFuzzInputs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The path is written out here rather than taken from the program, so a change of folder or file
// name, which would leave users' settings behind, fails the test.
juce::File settingsFileUnder (const juce::File& configHome)
{
    return configHome.getChildFile ("Quarvel Audio/Tavrin 3/Tavrin 3.settings");
}

// A settings file as another run (or a hand edit) left it.
void writeSettings (const juce::StringPairArray& values)
{
    // Written as plain XML, without AppPreferences, so a test can store any text under a key. A
    // failed ASSERT only leaves this helper: the calling test goes on.
    juce::XmlElement root ("PROPERTIES");
    for (auto& key : values.getAllKeys())
    {
        auto* value = root.createNewChildElement ("VALUE");
        value->setAttribute ("name", key);
        value->setAttribute ("val", values[key]);
    }
    auto file = AppPreferences::getSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (root.writeTo (file));
}

// Reads the XML itself, so the stored text is seen before the program interprets it. The two
// bracketed answers keep a missing file and a missing key apart from a value stored as an empty
// text.
juce::String storedValue (const juce::String& key)
{
    auto xml = juce::parseXML (AppPreferences::getSettingsFile());
    if (xml == nullptr)
        return "<no file>";
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == key)
            return value->getStringAttribute ("val");
    return "<missing>";
}

// What a look at the settings file's name finds, without opening it: the kind
// of file, a link's target, a regular file's content.
juce::String describe (const juce::File& file)
{
    struct stat info
    {
    };
    const auto path = file.getFullPathName().toRawUTF8();
    // lstat looks at a link itself and does not follow it. The kind is settled before any content
    // is read, as opening a FIFO that has no writer would block the test and /dev/zero has no end.
    if (::lstat (path, &info) != 0)
        return "nothing";
    if (S_ISFIFO (info.st_mode))
        return "a FIFO";
    if (S_ISLNK (info.st_mode))
        return "a link to " + file.getLinkedTarget().getFullPathName();
    juce::MemoryBlock content;
    // S_ISREG comes first, so that only a regular file is loaded. The hash of its content makes a
    // change visible without printing the content in a failure.
    return S_ISREG (info.st_mode) && file.loadFileAsData (content) ? "a file of " + juce::String (content.toBase64Encoding().hashCode64()) : "something else";
}

juce::String keyOrderInFile()
{
    juce::StringArray keys;
    if (auto xml = juce::parseXML (AppPreferences::getSettingsFile()))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            keys.add (value->getStringAttribute ("name"));
    return keys.joinIntoString ("\n");
}

// Pointers into p, so a test can both set and read the folders through them; they hold only while
// p lives. A folder setting added to the program needs an entry here, or the default and
// round-trip tests pass it by.
std::vector<juce::String*> folders (AppPreferences& p)
{
    auto& t = p.tools;
    return { &p.saveDirSession, &p.lastSession, &t.irSearchPathBrowseDir, &p.browseDir, &p.browseRefirDir, &p.saveDir, &t.irCaptureSaveDir, &t.irRenameBrowseDir, &t.copyFilenameToIrNameSourceDir, &t.wav2syxSourceDir, &t.wav2syxDestDir, &t.ir2syxSourceDir, &t.ir2syxDestDir, &t.irphaseinvertSourceDir, &t.irphaseinvertDestDir, &t.rawsyx2irSourceDir, &t.rawsyx2irDestDir, &t.ir2rawsyxSourceDir, &t.ir2rawsyxDestDir, &t.batchcompSourceDir, &t.batchcompRefirDir, &t.batchcompDestDir };
}
} // namespace

TEST (AppPreferences, TheFileLivesInTheUsersConfigFolderOrDotConfig)
{
    ScopedTestHome home;
    EXPECT_EQ (AppPreferences::getSettingsFile(), settingsFileUnder (home.getConfigHome()));

    // Without the variable, and below with a relative path in it, the settings go to .config in
    // the home folder: the XDG rule counts only absolute paths.
    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (AppPreferences::getSettingsFile(), settingsFileUnder (home.getHome().getChildFile (".config")));

    setenv ("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ (AppPreferences::getSettingsFile(), settingsFileUnder (home.getHome().getChildFile (".config")));
}

TEST (AppPreferences, AFirstStartGivesEveryDefault)
{
    // The second pass leaves a file cut off inside an attribute. It must give the same defaults as
    // no file, with no part of it used.
    for (const bool unreadableFile : { false, true })
    {
        ScopedTestHome home;
        if (unreadableFile)
        {
            AppPreferences::getSettingsFile().getParentDirectory().createDirectory();
            AppPreferences::getSettingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"OUTPUT");
        }

        AppPreferences preferences;
        preferences.load();

        const auto homePath = home.getHome().getFullPathName();
        for (const auto* folder : folders (preferences))
            EXPECT_EQ (*folder, homePath);
        EXPECT_TRUE (preferences.irSearchPaths.isEmpty());
        EXPECT_TRUE (preferences.mainWindowState.isEmpty());
        EXPECT_TRUE (preferences.audioDeviceType.isEmpty());
        EXPECT_TRUE (preferences.audioInputChannel.isEmpty());
        EXPECT_TRUE (preferences.audioOutputChannel.isEmpty());
        EXPECT_TRUE (preferences.enableAnimation);
        EXPECT_TRUE (preferences.singleSoloMode);
        EXPECT_EQ (preferences.outputFormat, OutputFormat::lumaspan);
        EXPECT_EQ (preferences.defaultProcessingMode, ProcessingMode::minimumPhase);
        EXPECT_EQ (preferences.audioSampleRate, 48000.0);
        EXPECT_EQ (preferences.audioBufferSize, 64);
        // An untouched row has no value, and its two tick boxes hold -1, which is a state apart
        // from a stored 0 or 1.
        for (auto& entry : preferences.metaValueEntries)
        {
            EXPECT_TRUE (entry.value.isEmpty());
            EXPECT_EQ (entry.cab, -1);
            EXPECT_EQ (entry.file, -1);
        }
    }
}

TEST (AppPreferences, NameGeneratorRowsKeepTheirOrderAndKeys)
{
    // The ids do not follow the order of the rows: id 6 comes first and id 17 last. The name is
    // the start of each row's keys in the file, so changing a name would lose the values stored
    // under it.
    const std::pair<int, const char*> expected[] = {
        { 6, "Speaker Count" }, { 5, "Speaker Size" }, { 1, "Cabinet Manufacturer" }, { 2, "Cabinet Model" }, { 3, "Speaker Manufacturer" }, { 4, "Speaker Model" }, { 7, "Mic Manufacturer" }, { 8, "Mic Model" }, { 9, "Mic Position" }, { 10, "Mic Orientation" }, { 11, "Mic Distance" }, { 12, "Mic Distance Units" }, { 17, "Iteration" }
    };
    ScopedTestHome home;
    AppPreferences preferences;
    ASSERT_EQ (preferences.metaValueEntries.size(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        EXPECT_EQ (preferences.metaValueEntries[i].id, expected[i].first);
        EXPECT_EQ (preferences.metaValueEntries[i].name, expected[i].second);
    }

    // A row written with its value only: the missing tick-box keys read as not set.
    writeSettings ([]
                   {
                       juce::StringPairArray values;
                       values.set ("Iteration: Value", "7");
                       values.set ("Speaker Count: Value", "4");
                       values.set ("Speaker Count: Cab", "1");
                       values.set ("Speaker Count: File", "0");
                       return values; }());
    // The rows already exist when the file is written, so load has to fill them in place, matching
    // keys by row name whatever their order in the file: Iteration is written first but lands in
    // row 12.
    preferences.load();
    EXPECT_EQ (preferences.metaValueEntries[12].value, "7");
    EXPECT_EQ (preferences.metaValueEntries[12].cab, -1);
    EXPECT_EQ (preferences.metaValueEntries[12].file, -1);
    EXPECT_EQ (preferences.metaValueEntries[0].value, "4");
    EXPECT_EQ (preferences.metaValueEntries[0].cab, 1);
    EXPECT_EQ (preferences.metaValueEntries[0].file, 0);
}

TEST (AppPreferences, WhatIsSavedReadsBackUnchangedAndForeignKeysSurvive)
{
    ScopedTestHome home;
    // A key the program does not know is in the file before the first load; load and save must
    // carry it along.
    writeSettings ([]
                   {
                       juce::StringPairArray values;
                       values.set ("SOME_OTHER_PROGRAMS_KEY", "kept as it was");
                       return values; }());

    // The folder has to exist: load replaces a folder that is gone with the home folder, and the
    // values would not read back.
    const auto folder = home.getHome().getChildFile ("irs");
    ASSERT_TRUE (folder.createDirectory());
    {
        AppPreferences preferences;
        preferences.load();
        for (auto* kept : folders (preferences))
            *kept = folder.getFullPathName();
        preferences.mainWindowState = "40 60 1026 676";
        preferences.irSearchPaths = "/gone/a;/gone/b";
        preferences.audioDeviceType = "ALSA";
        preferences.audioInputDevice = "In";
        preferences.audioOutputDevice = "Out";
        // 44100.25 has an exact binary form, so the comparison below can be exact, and its
        // fraction shows that the rate is not stored as a whole number.
        preferences.audioSampleRate = 44100.25;
        preferences.audioBufferSize = 256;
        // Channel masks are decimal texts with a bit per channel: 3 is bits 0 and 1, 12 is bits 2
        // and 3.
        preferences.audioInputChannel = "3";
        preferences.audioOutputChannel = "12";
        preferences.enableAnimation = false;
        preferences.singleSoloMode = false;
        preferences.outputFormat = OutputFormat::standard;
        preferences.defaultProcessingMode = ProcessingMode::autoTrim;
        // Row 3 is Cabinet Model, so its cab box is stored under "Cabinet Model: Cab".
        preferences.metaValueEntries[3].value = "4x12";
        preferences.metaValueEntries[3].cab = 1;
        preferences.metaValueEntries[3].file = 0;
        EXPECT_TRUE (preferences.save());
    }

    EXPECT_EQ (storedValue ("SOME_OTHER_PROGRAMS_KEY"), "kept as it was");
    // The stored forms are part of the file format: a switch as 0 or 1, the standard format as 1,
    // auto trim as 2. Reading back alone would not notice if writer and reader changed together
    // and existing files lost their meaning.
    EXPECT_EQ (storedValue ("ENABLE_ANIMATION"), "0");
    EXPECT_EQ (storedValue ("SINGLE_SOLO_MODE"), "0");
    EXPECT_EQ (storedValue ("OUTPUT_FORMAT"), "1");
    EXPECT_EQ (storedValue ("DEFAULT_PROCESSING_MODE"), "2");
    EXPECT_EQ (storedValue ("AUDIO_OUTPUT_CHANNEL"), "12");
    EXPECT_EQ (storedValue ("Cabinet Model: Cab"), "1");

    AppPreferences reread;
    reread.load();
    for (const auto* kept : folders (reread))
        EXPECT_EQ (*kept, folder.getFullPathName());
    EXPECT_EQ (reread.mainWindowState, "40 60 1026 676");
    EXPECT_EQ (reread.irSearchPaths, "/gone/a;/gone/b") << "search paths are not checked";
    EXPECT_EQ (reread.audioDeviceType, "ALSA");
    EXPECT_EQ (reread.audioInputDevice, "In");
    EXPECT_EQ (reread.audioOutputDevice, "Out");
    EXPECT_EQ (reread.audioSampleRate, 44100.25);
    EXPECT_EQ (reread.audioBufferSize, 256);
    EXPECT_EQ (reread.audioInputChannel, "3");
    EXPECT_EQ (reread.audioOutputChannel, "12");
    EXPECT_FALSE (reread.enableAnimation);
    EXPECT_FALSE (reread.singleSoloMode);
    EXPECT_EQ (reread.outputFormat, OutputFormat::standard);
    EXPECT_EQ (reread.defaultProcessingMode, ProcessingMode::autoTrim);
    EXPECT_EQ (reread.metaValueEntries[3].value, "4x12");
    EXPECT_EQ (reread.metaValueEntries[3].cab, 1);
    EXPECT_EQ (reread.metaValueEntries[3].file, 0);
}

// A tool's row names what it keeps; the writer places each tool's texts by
// hand, so a tool left out of its order would lose them at every quit.
TEST (AppPreferences, EveryToolKeepsTheSettingsItsRowNames)
{
    ScopedTestHome home;
    // One existing folder serves for every text a row names, since a path that is gone could read
    // back as home.
    const auto folder = home.getHome().getChildFile ("tool folder");
    ASSERT_TRUE (folder.createDirectory());
    {
        AppPreferences preferences;
        preferences.load();
        for (const auto& tool : ToolTable::rows())
        {
            // The row holds pointers to members of the tools object, so a tool added to the table
            // is tested without a change here. Member access binds tighter than .*, which is why
            // text.member needs no brackets.
            for (const auto& text : tool.texts)
                preferences.tools.*text.member = folder.getFullPathName();
            // A tool without an output format has a null member, which must not be used with .*
            if (tool.format.member != nullptr)
                preferences.tools.*tool.format.member = OutputFormat::standard;
        }
        ASSERT_TRUE (preferences.save());
    }

    AppPreferences reread;
    reread.load();
    for (const auto& tool : ToolTable::rows())
    {
        for (const auto& text : tool.texts)
        {
            EXPECT_EQ (storedValue (text.key), folder.getFullPathName()) << tool.title;
            EXPECT_EQ (reread.tools.*text.member, folder.getFullPathName()) << tool.title;
        }
        if (tool.format.member != nullptr)
        {
            EXPECT_EQ (storedValue (tool.format.key), "1") << tool.title;
            EXPECT_EQ (reread.tools.*tool.format.member, OutputFormat::standard) << tool.title;
        }
    }
}

TEST (AppPreferences, FoldersThatNoLongerExistReadAsHome)
{
    ScopedTestHome home;
    const auto homePath = home.getHome().getFullPathName();
    const auto existingFolder = home.getHome().getChildFile ("kept");
    const auto existingFile = home.getHome().getChildFile ("a.syx");
    ASSERT_TRUE (existingFolder.createDirectory());
    ASSERT_TRUE (existingFile.replaceWithText ("x"));

    // Empty, deleted and relative paths turn into home. An existing file is kept as it is, so what
    // counts is whether the path exists, not whether it is a folder.
    const struct
    {
        juce::String stored, expected;
    } cases[] = {
        { "", homePath },
        { home.getHome().getChildFile ("deleted").getFullPathName(), homePath },
        { "relative/folder", homePath },
        { existingFolder.getFullPathName(), existingFolder.getFullPathName() },
        { existingFile.getFullPathName(), existingFile.getFullPathName() },
    };
    for (auto& c : cases)
    {
        auto folder = c.stored;
        AppPreferences::validateDirectory (folder);
        EXPECT_EQ (folder, c.expected) << c.stored;

        // The same path goes through load as well, which shows that reading applies the check.
        // writeSettings replaces the whole file, so the cases can share one home.
        writeSettings ([&]
                       {
                           juce::StringPairArray values;
                           values.set ("BROWSE_DIR", c.stored);
                           return values; }());
        AppPreferences preferences;
        preferences.load();
        EXPECT_EQ (preferences.browseDir, c.expected) << c.stored;
    }
}

TEST (AppPreferences, ValuesTheProgramCannotUseReadAsTheirDefaults)
{
    const struct
    {
        const char* key;
        const char* stored;
    } cases[] = {
        { "OUTPUT_FORMAT", "0" },
        { "OUTPUT_FORMAT", "3" },
        { "DEFAULT_PROCESSING_MODE", "0" },
        { "DEFAULT_PROCESSING_MODE", "4" },
        { "DEFAULT_PROCESSING_MODE", "fast" },
        { "AUDIO_BUFFER_SIZE", "-64" },
        { "AUDIO_BUFFER_SIZE", "many" },
        { "AUDIO_SAMPLE_RATE", "0" },
        { "AUDIO_SAMPLE_RATE", "-44100" },
        { "AUDIO_SAMPLE_RATE", "inf" },
    };
    for (auto& c : cases)
    {
        ScopedTestHome home;
        writeSettings ([&]
                       {
                           juce::StringPairArray values;
                           values.set (c.key, c.stored);
                           return values; }());
        AppPreferences preferences;
        preferences.load();
        // All four settings are checked in every case: the bad value must fall back, and the three
        // that are absent must stay at their defaults.
        EXPECT_EQ (preferences.outputFormat, OutputFormat::lumaspan) << c.key << "=" << c.stored;
        EXPECT_EQ (preferences.defaultProcessingMode, ProcessingMode::minimumPhase) << c.key << "=" << c.stored;
        EXPECT_EQ (preferences.audioBufferSize, 64) << c.key << "=" << c.stored;
        EXPECT_EQ (preferences.audioSampleRate, 48000.0) << c.key << "=" << c.stored;
    }
}

TEST (AppPreferences, SavingWithNothingChangedLeavesTheFileAlone)
{
    ScopedTestHome home;
    {
        AppPreferences preferences;
        preferences.load();
        ASSERT_TRUE (preferences.save());
    }
    const auto file = AppPreferences::getSettingsFile();
    ASSERT_TRUE (file.existsAsFile());
    // A date in the past is the marker: a write, even of the same bytes, would set the current
    // time. Months count from 0, so this is January.
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (2001, 0, 1, 0, 0)));

    AppPreferences preferences;
    preferences.load();
    EXPECT_TRUE (preferences.save());
    EXPECT_EQ (file.getLastModificationTime().getYear(), 2001);
}

TEST (AppPreferences, ARefusedFileGivesDefaultsAndStaysAsItWasUntilTheNextSave)
{
    // The value in front is well formed and asks for the standard format. If a reader kept what it
    // saw before the refused part, outputFormat would not be lumaspan, so the checks below catch
    // partial reading.
    const auto document = [] (const juce::String& inside)
    { return R"(<?xml version="1.0" encoding="UTF-8"?><PROPERTIES><VALUE name="OUTPUT_FORMAT" val="1"/>)" + inside + "</PROPERTIES>"; };
    // Reading these files carelessly could exhaust the stack, block or never end. The oversized
    // one carries a comment of maxFileBytes spaces, so the text around it takes it past the limit.
    // The entity stands for 1, the standard format, so expanding it would show in outputFormat.
    const struct
    {
        const char* name;
        std::function<bool (const juce::File&)> make;
    } cases[] = {
        { "200,000 nested elements", [&] (const juce::File& file)
          { return file.replaceWithText (document (juce::String::repeatedString ("<a>", 200000) + juce::String::repeatedString ("</a>", 200000))); } },
        { "a FIFO", [] (const juce::File& file)
          { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "a link to /dev/zero", [] (const juce::File& file)
          { return juce::File ("/dev/zero").createSymbolicLink (file, false); } },
        { "larger than a settings file can be", [&] (const juce::File& file)
          { return file.replaceWithText (document ("<!--" + juce::String::repeatedString (" ", (int) AppPreferencesFile::maxFileBytes) + "-->")); } },
        { "a document type with an entity", [] (const juce::File& file)
          { return file.replaceWithText (R"(<!DOCTYPE PROPERTIES [<!ENTITY one "1">]><PROPERTIES><VALUE name="OUTPUT_FORMAT" val="&one;"/></PROPERTIES>)"); } },
        // Names XML has no room for, which the parser would build all the same.
        { "an element named by a digit", [&] (const juce::File& file)
          { return file.replaceWithText (document ("<VALUE name=\"A\"><1a/></VALUE>")); } },
        { "an attribute named from '-'", [&] (const juce::File& file)
          { return file.replaceWithText (document ("<VALUE name=\"A\" -x=\"1\"/>")); } },
    };
    for (const auto& c : cases)
    {
        ScopedTestHome home;
        const auto file = AppPreferences::getSettingsFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (c.make (file)) << c.name;
        // Taken before the load and compared after it: reading must not replace, repair or empty a
        // refused file.
        const auto before = describe (file);

        AppPreferences preferences;
        preferences.load();
        EXPECT_EQ (preferences.outputFormat, OutputFormat::lumaspan) << c.name;
        EXPECT_EQ (preferences.audioSampleRate, 48000.0) << c.name;
        EXPECT_EQ (preferences.browseDir, home.getHome().getFullPathName()) << c.name;
        EXPECT_EQ (describe (file), before) << c.name;

        // A change is needed, since save may skip writing when nothing differs.
        preferences.defaultProcessingMode = ProcessingMode::autoTrim;
        EXPECT_TRUE (preferences.save()) << c.name;
        AppPreferences reread;
        reread.load();
        // The save has to leave a readable settings file in place of the FIFO or link, or this
        // value would not be found.
        EXPECT_EQ (reread.defaultProcessingMode, ProcessingMode::autoTrim) << c.name;
        // Still the default, not the 1 that a refused document holds: nothing of it is merged into
        // the new file.
        EXPECT_EQ (reread.outputFormat, OutputFormat::lumaspan) << c.name;
    }
}

TEST (AppPreferences, ChannelMasksOfNoChannelOrWiderThanAnyDeviceReadAsTheDefault)
{
    // Bits 0 to 1023 are set, the largest mask accepted: 2 to the power of 1024, less 1.
    juce::BigInteger widest;
    widest.setRange (0, 1024, true);
    // Bit 1024 alone is one more than the widest mask, yet both take 309 decimal digits, so
    // counting digits cannot tell them apart.
    juce::BigInteger tooWide;
    tooWide.setBit (1024);
    const auto widestText = widest.toString (10);

    // A mask with no bit set reads as the empty default. The widest mask with a 0 in front is the
    // same number, yet it reads as the default too, as does a text of 100,000 digits.
    const struct
    {
        juce::String stored, expected;
    } cases[] = {
        { "3", "3" },
        { "0", "" },
        { widestText, widestText },
        { tooWide.toString (10), "" },
        { "0" + widestText, "" },
        { juce::String::repeatedString ("9", 100000), "" },
    };
    for (const auto& c : cases)
    {
        ScopedTestHome home;
        writeSettings ([&]
                       {
                           juce::StringPairArray values;
                           values.set ("AUDIO_INPUT_CHANNEL", c.stored);
                           values.set ("AUDIO_OUTPUT_CHANNEL", c.stored);
                           return values; }());
        AppPreferences preferences;
        preferences.load();
        EXPECT_EQ (preferences.audioInputChannel, c.expected) << c.stored.length() << " digits";
        EXPECT_EQ (preferences.audioOutputChannel, c.expected) << c.stored.length() << " digits";
    }
}

TEST (AppPreferences, AFreshFileWritesEveryKeyInItsOrder)
{
    ScopedTestHome home;
    AppPreferences preferences;
    preferences.load();
    ASSERT_TRUE (preferences.save());

    // Spelled out rather than built from the program's tables, so an accidental change of a key or
    // of the order fails here. Settings at their defaults are listed too, since a fresh file holds
    // them all.
    juce::StringArray expected { "MAIN_WINDOW_STATE", "SAVE_DIR_SESSION", "LAST_SESSION", "IR_SEARCH_PATH_BROWSE_DIR", "IR_SEARCH_PATHS", "BROWSE_DIR", "BROWSE_REFIR_DIR", "SAVE_DIR", "IR_CAPTURE_SAVE_DIR", "IR_RENAME_BROWSE_DIR", "COPY_FILENAME_TO_IR_NAME_SOURCE_DIR", "WAV2SYX_SOURCE_DIR", "WAV2SYX_DEST_DIR", "IR2SYX_SOURCE_DIR", "IR2SYX_DEST_DIR", "IRPHASEINVERT_SOURCE_DIR", "IRPHASEINVERT_DEST_DIR", "RAWSYX2IR_SOURCE_DIR", "RAWSYX2IR_DEST_DIR", "IR2RAWSYX_SOURCE_DIR", "IR2RAWSYX_DEST_DIR", "BATCHCOMP_SOURCE_DIR", "BATCHCOMP_REFIR_DIR", "BATCHCOMP_DEST_DIR", "BATCHCOMP_REFIR_FILE", "AUDIO_DEVICE_TYPE", "AUDIO_INPUT_DEVICE", "AUDIO_OUTPUT_DEVICE", "AUDIO_SAMPLE_RATE", "AUDIO_BUFFER_SIZE", "AUDIO_INPUT_CHANNEL", "AUDIO_OUTPUT_CHANNEL", "ENABLE_ANIMATION", "SINGLE_SOLO_MODE", "OUTPUT_FORMAT", "WAV2SYX_OUTPUT_FORMAT", "IR2SYX_OUTPUT_FORMAT", "BATCHCOMP_OUTPUT_FORMAT", "DEFAULT_PROCESSING_MODE" };
    for (const auto& entry : preferences.metaValueEntries)
        for (const char* field : { ": Value", ": Cab", ": File" })
            expected.add (entry.name + field);
    EXPECT_EQ (keyOrderInFile(), expected.joinIntoString ("\n"));
}

// A file holding a name XML has no room for is refused, so no key or value may
// become one in what a save writes: odd ones read back whole.
TEST (AppPreferencesFile, KeysAndValuesThatAreNoNamesReadBackAfterASave)
{
    juce::StringPairArray values (false);
    // One value comes from a val attribute, where the escapes are undone, and the other from a
    // child element, which is kept as its XML text. 1a and .c are no XML names, but as attribute
    // values they are allowed.
    ASSERT_TRUE (AppPreferencesFile::parse (R"(<PROPERTIES><VALUE name="1a" val="&lt;-b/&gt;"/><VALUE name=".c"><_s:1 a-b.c="1"/></VALUE></PROPERTIES>)", values));
    EXPECT_EQ (values["1a"], "<-b/>");
    EXPECT_EQ (values[".c"], "<_s:1 a-b.c=\"1\"/>");

    juce::StringPairArray readBack (false);
    // Written as raw markup, the value of 1a would be an element whose name begins with '-', and
    // the parse would fail; it has to stay text.
    ASSERT_TRUE (AppPreferencesFile::parse (AppPreferencesFile::toText (values), readBack));
    EXPECT_EQ (readBack.getAllKeys(), values.getAllKeys());
    EXPECT_EQ (readBack.getAllValues(), values.getAllValues());
}

// Hostile settings texts: the shapes the settings reader's fuzz target was
// written against and any input that ever broke it, through both of its checks.
TEST (AppPreferencesFile, ReplayedFuzzInputsKeepEveryProperty)
{
    const auto bytesOf = [] (const juce::String& text)
    { return std::vector<std::uint8_t> (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8()); };
    const std::pair<const char*, std::vector<std::uint8_t>> fixtures[] = {
        { "nothing", {} },
        { "100,000 nested values", bytesOf ("<PROPERTIES><VALUE name=\"a\">" + juce::String::repeatedString ("<a>", 100000)) },
        { "a value that is XML", bytesOf (R"(<PROPERTIES><VALUE name="k"><s a="&lt;1"><t/></s></VALUE><VALUE name="" val="x"/></PROPERTIES>)") },
        { "control characters", bytesOf ("<PROPERTIES><VALUE name=\"&#9;k\" val=\"a&#10;&#13;b&#1;\"/></PROPERTIES>") },
        { "UTF-16 with its mark", { 0xFF, 0xFE, '<', 0, 'a', 0, '/', 0, '>', 0 } },
        { "every value form, deep", { 0x03, 0x0B, 0x00, 0x00, 0xF1, 0x00, 0x01, 0xFD, 0x02, 0x02, 0x06, 0xF0, 0x03, 'a', 'b', 'c' } },
        { "text after an instruction", bytesOf ("<PROPERTIES><VALUE name=\"a\"><?x?>b</VALUE></PROPERTIES>") },
    };
    // Each input goes through both checks, whichever one it was shaped for, so neither may depend
    // on well-formed input. For the empty one, data() may be null and the size is 0.
    for (const auto& [name, bytes] : fixtures)
    {
        EXPECT_TRUE (settingsfuzz::exerciseSettingsBytes (bytes.data(), bytes.size())) << name;
        EXPECT_TRUE (settingsfuzz::exerciseFramedSettings (bytes.data(), bytes.size())) << name;
    }
}

// What the settings mean once read, over the inputs the meaning fuzz target
// was written against and any that ever broke it: folders naming a FIFO, a
// link to /dev/null, a dangling link and a loop; numbers too large for an
// int, signed masks, tick boxes of 3 and -1; the file itself a regular file,
// a link to /dev/null, a FIFO or missing.
TEST (AppPreferences, ReplayedMeaningFuzzInputsKeepEveryProperty)
{
    const ScopedTestHome home;
    juce::TemporaryFile sandboxHolder;
    const auto sandbox = sandboxHolder.getFile();
    settingsfuzz::makeSandbox (sandbox);
    // The umask belongs to the whole process and decides the permissions of new files: with 022,
    // 0666 becomes 0644. A fixed one makes runs alike, and the old one is put back at the end,
    // which a failed check does not skip because the checks between are EXPECTs.
    const auto savedUmask = ::umask (022);

    // Six folders, four search paths joined by ";;", rate 1e309, buffer
    // 99999999999, masks "-1" and "0x40", animation "0", format 99999999999,
    // mode -inf, then three rows with ticks "3", "-1", 99999999999, "1",
    // "0x40", " 96000 ", and last the kind of the settings file.
    const std::vector<std::uint8_t> hostile { 3, 4, 5, 6, 2, 7, 4, 1, 3, 8, 0, 0, 9, 11, 2, 5, 3, 12, 1, 11, 8, 0, 13, 5, 0, 11, 14, 0, 12, 3 };
    const struct
    {
        const char* what;
        std::uint8_t kind;
    } cases[] = { { "a link to /dev/null", 0 }, { "a FIFO", 1 }, { "no file", 2 }, { "a file of hostile values", 3 } };
    for (const auto& c : cases)
    {
        auto bytes = hostile;
        bytes.push_back (c.kind);
        EXPECT_TRUE (settingsfuzz::exerciseSettingsMeaning (bytes.data(), bytes.size(), sandbox)) << c.what;
    }
    // An empty input, with no kind byte either, must keep the properties too.
    EXPECT_TRUE (settingsfuzz::exerciseSettingsMeaning (nullptr, 0, sandbox)) << "nothing";
    ::umask (savedUmask);
    // Deleted here with its content, since TemporaryFile does not remove a folder that still holds
    // files.
    sandbox.deleteRecursively();
}
