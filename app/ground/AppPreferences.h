#pragma once

#include "app/ground/AppPreferencesFile.h"
#include "app/ground/ToolSettings.h"
#include "ir/core/IRExportOptions.h"

#include <array>
#include <optional>

/** One remembered row of the IR name generator: the metadata field it names
    (0 to 16, 17 the iteration counter), the last value typed for it and the
    state of its "Cab" and "File" tick boxes (-1 not set, 0 off, 1 on). Its keys
    in the settings file are the name followed by ": Value", ": Cab", ": File". */
struct MetaValueEntry
{
    int id = 17;
    juce::String name;
    juce::String value;
    int cab = -1;
    int file = -1;
};

/** Every user setting of the program, held in memory and kept in one settings
    file ("Tavrin 3.settings", XML, in "Quarvel Audio/Tavrin 3" under the user's
    settings folder). The file is read once by load and written once by save;
    in between everyone reads and changes the members directly. Keys the file
    holds that the program does not know are kept and written back; a file the
    reader refuses gives every key its default and stays as it is until save.

    Message thread only; the missing-IR search thread may read irSearchPaths. */
class AppPreferences
{
public:
    static constexpr int numMetaValueEntries = 13;

    AppPreferences();
    ~AppPreferences();

    /** Opens the settings file when needed and reads every key. A missing,
        unreadable or refused file gives every key its default. */
    void load();

    /** Writes every key and saves the file at once when anything changed; false
        when the write failed. */
    bool save();

    /** Reads (saving false) or writes (saving true) the three keys of one name
        generator row; a row without a name is skipped. */
    void syncMetaDataField (MetaValueEntry& entry, bool saving);

    /** Replaces an empty folder text, or one naming nothing that exists, by the
        user's home folder. */
    static void validateDirectory (juce::String& folder);

    /** The settings file this object reads and writes. */
    static juce::File getSettingsFile();

    juce::String mainWindowState;
    juce::String saveDirSession;
    juce::String lastSession;
    juce::String irSearchPaths;
    juce::String browseDir;
    juce::String browseRefirDir;
    juce::String saveDir;
    juce::String audioDeviceType;
    juce::String audioInputDevice;
    juce::String audioOutputDevice;
    double audioSampleRate = 0.0;
    int audioBufferSize = 0;
    juce::String audioInputChannel;
    juce::String audioOutputChannel;
    bool enableAnimation = false;
    bool singleSoloMode = false;
    /** Empty until load: a tool that takes the application's format asks for
        one then. */
    std::optional<OutputFormat> outputFormat;
    ProcessingMode defaultProcessingMode = ProcessingMode::none;

    std::array<MetaValueEntry, numMetaValueEntries> metaValueEntries;

    ToolSettings tools;

private:
    AppPreferencesFile& openFile();
    void loadAudioFormat (const AppPreferencesFile& file);
    void loadChannelMasks (const AppPreferencesFile& file);
    void loadOptions (const AppPreferencesFile& file);
    void saveAudioFormat (AppPreferencesFile& file) const;
    void saveChannelMasks (AppPreferencesFile& file) const;
    void saveOptions (AppPreferencesFile& file) const;

    AppPreferencesFile file;
    bool fileRead = false;

    JUCE_DECLARE_NON_COPYABLE (AppPreferences)
};
