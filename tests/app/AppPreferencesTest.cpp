#include "app/AppPreferences.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::File settingsFileUnder (const juce::File& configHome)
{
    return configHome.getChildFile ("Quarvel Audio/Tavrin 3/Tavrin 3.settings");
}

// A settings file as another run (or a hand edit) left it.
void writeSettings (const juce::StringPairArray& values)
{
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

std::vector<juce::String AppPreferences::*> folderMembers()
{
    return { &AppPreferences::saveDirSession, &AppPreferences::lastSession, &AppPreferences::irSearchPathBrowseDir, &AppPreferences::browseDir, &AppPreferences::browseRefirDir, &AppPreferences::saveDir, &AppPreferences::irCaptureSaveDir, &AppPreferences::irRenameBrowseDir, &AppPreferences::copyFilenameToIrNameSourceDir, &AppPreferences::wav2syxSourceDir, &AppPreferences::wav2syxDestDir, &AppPreferences::ir2syxSourceDir, &AppPreferences::ir2syxDestDir, &AppPreferences::irphaseinvertSourceDir, &AppPreferences::irphaseinvertDestDir, &AppPreferences::rawsyx2irSourceDir, &AppPreferences::rawsyx2irDestDir, &AppPreferences::ir2rawsyxSourceDir, &AppPreferences::ir2rawsyxDestDir, &AppPreferences::batchcompSourceDir, &AppPreferences::batchcompRefirDir, &AppPreferences::batchcompDestDir };
}
} // namespace

TEST (AppPreferences, TheFileLivesInTheUsersConfigFolderOrDotConfig)
{
    ScopedTestHome home;
    EXPECT_EQ (AppPreferences::getSettingsFile(), settingsFileUnder (home.getConfigHome()));

    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (AppPreferences::getSettingsFile(), settingsFileUnder (home.getHome().getChildFile (".config")));

    setenv ("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ (AppPreferences::getSettingsFile(), settingsFileUnder (home.getHome().getChildFile (".config")));
}

TEST (AppPreferences, AFirstStartGivesEveryDefault)
{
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
        for (auto member : folderMembers())
            EXPECT_EQ (preferences.*member, homePath);
        EXPECT_TRUE (preferences.irSearchPaths.isEmpty());
        EXPECT_TRUE (preferences.mainWindowState.isEmpty());
        EXPECT_TRUE (preferences.audioDeviceType.isEmpty());
        EXPECT_TRUE (preferences.audioInputChannel.isEmpty());
        EXPECT_TRUE (preferences.audioOutputChannel.isEmpty());
        EXPECT_TRUE (preferences.enableAnimation);
        EXPECT_TRUE (preferences.singleSoloMode);
        EXPECT_EQ (preferences.outputFormat, 2);
        EXPECT_EQ (preferences.defaultProcessingMode, 3);
        EXPECT_EQ (preferences.audioSampleRate, 48000.0);
        EXPECT_EQ (preferences.audioBufferSize, 64);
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
    writeSettings ([]
                   {
                       juce::StringPairArray values;
                       values.set ("SOME_OTHER_PROGRAMS_KEY", "kept as it was");
                       return values; }());

    const auto folder = home.getHome().getChildFile ("irs");
    ASSERT_TRUE (folder.createDirectory());
    {
        AppPreferences preferences;
        preferences.load();
        for (auto member : folderMembers())
            preferences.*member = folder.getFullPathName();
        preferences.mainWindowState = "40 60 1026 676";
        preferences.irSearchPaths = "/gone/a;/gone/b";
        preferences.audioDeviceType = "ALSA";
        preferences.audioInputDevice = "In";
        preferences.audioOutputDevice = "Out";
        preferences.audioSampleRate = 44100.25;
        preferences.audioBufferSize = 256;
        preferences.audioInputChannel = "3";
        preferences.audioOutputChannel = "12";
        preferences.enableAnimation = false;
        preferences.singleSoloMode = false;
        preferences.outputFormat = 1;
        preferences.defaultProcessingMode = 2;
        preferences.metaValueEntries[3].value = "4x12";
        preferences.metaValueEntries[3].cab = 1;
        preferences.metaValueEntries[3].file = 0;
        EXPECT_TRUE (preferences.save());
    }

    EXPECT_EQ (storedValue ("SOME_OTHER_PROGRAMS_KEY"), "kept as it was");
    EXPECT_EQ (storedValue ("ENABLE_ANIMATION"), "0");
    EXPECT_EQ (storedValue ("SINGLE_SOLO_MODE"), "0");
    EXPECT_EQ (storedValue ("OUTPUT_FORMAT"), "1");
    EXPECT_EQ (storedValue ("DEFAULT_PROCESSING_MODE"), "2");
    EXPECT_EQ (storedValue ("AUDIO_OUTPUT_CHANNEL"), "12");
    EXPECT_EQ (storedValue ("Cabinet Model: Cab"), "1");

    AppPreferences reread;
    reread.load();
    for (auto member : folderMembers())
        EXPECT_EQ (reread.*member, folder.getFullPathName());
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
    EXPECT_EQ (reread.outputFormat, 1);
    EXPECT_EQ (reread.defaultProcessingMode, 2);
    EXPECT_EQ (reread.metaValueEntries[3].value, "4x12");
    EXPECT_EQ (reread.metaValueEntries[3].cab, 1);
    EXPECT_EQ (reread.metaValueEntries[3].file, 0);
}

TEST (AppPreferences, FoldersThatNoLongerExistReadAsHome)
{
    ScopedTestHome home;
    const auto homePath = home.getHome().getFullPathName();
    const auto existingFolder = home.getHome().getChildFile ("kept");
    const auto existingFile = home.getHome().getChildFile ("a.syx");
    ASSERT_TRUE (existingFolder.createDirectory());
    ASSERT_TRUE (existingFile.replaceWithText ("x"));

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
        EXPECT_EQ (preferences.outputFormat, 2) << c.key << "=" << c.stored;
        EXPECT_EQ (preferences.defaultProcessingMode, 3) << c.key << "=" << c.stored;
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
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (2001, 0, 1, 0, 0)));

    AppPreferences preferences;
    preferences.load();
    EXPECT_TRUE (preferences.save());
    EXPECT_EQ (file.getLastModificationTime().getYear(), 2001);
}
