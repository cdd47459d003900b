/*
 * Moves the program's settings between members and an XML properties file. Text settings go
 * through one table that load() and save() both walk, numbers through loadNumbers() and
 * saveNumbers(), and metadata entries through syncMetaDataField(), which works in both directions.
 * Loading replaces values it cannot use, while saving writes the members as they stand. Both start
 * at openFile(), which relies on the storage parameters set in the constructor; when it gives
 * null, load() leaves the members unchanged and save() returns false.
 */
#include "app/AppPreferences.h"

#include "platform/SettingsFolder.h"

#include <iomanip>
#include <sstream>

namespace
{
// Ties a key in the file to the member that holds its text. The pointer to member works on
// whichever object runs load() or save(), so a new text setting needs a row in the table and no
// code in either.
struct TextKey
{
    const char* key;
    juce::String AppPreferences::*member;
    // Sends the text through validateDirectory() after loading. Rows with false keep what was
    // read, even when it is empty.
    bool isFolder;
};

// Every text setting, in the order the file is written.
const TextKey textKeys[] = {
    { "MAIN_WINDOW_STATE", &AppPreferences::mainWindowState, false },
    { "SAVE_DIR_SESSION", &AppPreferences::saveDirSession, true },
    { "LAST_SESSION", &AppPreferences::lastSession, true },
    { "IR_SEARCH_PATH_BROWSE_DIR", &AppPreferences::irSearchPathBrowseDir, true },
    { "IR_SEARCH_PATHS", &AppPreferences::irSearchPaths, false },
    { "BROWSE_DIR", &AppPreferences::browseDir, true },
    { "BROWSE_REFIR_DIR", &AppPreferences::browseRefirDir, true },
    { "SAVE_DIR", &AppPreferences::saveDir, true },
    { "IR_CAPTURE_SAVE_DIR", &AppPreferences::irCaptureSaveDir, true },
    { "IR_RENAME_BROWSE_DIR", &AppPreferences::irRenameBrowseDir, true },
    { "COPY_FILENAME_TO_IR_NAME_SOURCE_DIR", &AppPreferences::copyFilenameToIrNameSourceDir, true },
    { "WAV2SYX_SOURCE_DIR", &AppPreferences::wav2syxSourceDir, true },
    { "WAV2SYX_DEST_DIR", &AppPreferences::wav2syxDestDir, true },
    { "IR2SYX_SOURCE_DIR", &AppPreferences::ir2syxSourceDir, true },
    { "IR2SYX_DEST_DIR", &AppPreferences::ir2syxDestDir, true },
    { "IRPHASEINVERT_SOURCE_DIR", &AppPreferences::irphaseinvertSourceDir, true },
    { "IRPHASEINVERT_DEST_DIR", &AppPreferences::irphaseinvertDestDir, true },
    { "RAWSYX2IR_SOURCE_DIR", &AppPreferences::rawsyx2irSourceDir, true },
    { "RAWSYX2IR_DEST_DIR", &AppPreferences::rawsyx2irDestDir, true },
    { "IR2RAWSYX_SOURCE_DIR", &AppPreferences::ir2rawsyxSourceDir, true },
    { "IR2RAWSYX_DEST_DIR", &AppPreferences::ir2rawsyxDestDir, true },
    { "BATCHCOMP_SOURCE_DIR", &AppPreferences::batchcompSourceDir, true },
    { "BATCHCOMP_REFIR_DIR", &AppPreferences::batchcompRefirDir, true },
    { "BATCHCOMP_DEST_DIR", &AppPreferences::batchcompDestDir, true },
    { "AUDIO_DEVICE_TYPE", &AppPreferences::audioDeviceType, false },
    { "AUDIO_INPUT_DEVICE", &AppPreferences::audioInputDevice, false },
    { "AUDIO_OUTPUT_DEVICE", &AppPreferences::audioOutputDevice, false },
    { "AUDIO_INPUT_CHANNEL", &AppPreferences::audioInputChannel, false },
    { "AUDIO_OUTPUT_CHANNEL", &AppPreferences::audioOutputChannel, false },
};

constexpr double defaultSampleRate = 48000.0;
constexpr int defaultBufferSize = 64;
constexpr int defaultOutputFormat = 2; // the high-resolution Lumaspan form
constexpr int defaultProcessingMode = 3; // minimum phase

// Values the program cannot use (a hand-edited file, another version's) read
// as the key's default rather than reaching the engine or the audio device.
int inRangeOr (int value, int lowest, int highest, int fallback)
{
    // Both ends count as valid: with the limits 1 and 2 and the fallback 2, a stored 1 stays 1,
    // while 0 or 7 becomes 2.
    return value >= lowest && value <= highest ? value : fallback;
}

// The shortest decimal text that reads back as the same double.
juce::String exactDecimalText (double value)
{
    std::ostringstream text;
    // The classic locale keeps the decimal mark a point whatever locale the process uses; with a
    // comma, the number would be cut off at its whole part when read back.
    text.imbue (std::locale::classic());
    // max_digits10 is 17 for a double, enough to tell any two values apart. Whole rates stay
    // short, because the default notation drops trailing zeros: 44100.0 gives "44100".
    text << std::setprecision (std::numeric_limits<double>::max_digits10) << value;
    return text.str();
}

// The options keep the lock's address and not a copy, so the lock must outlive the properties
// object that receives them.
juce::PropertiesFile::Options settingsOptions (juce::InterProcessLock& lock)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tavrin 3";
    options.filenameSuffix = ".settings";
    // This is an absolute path. JUCE resolves it with getChildFile(), which takes an absolute path
    // as it is, so the platform's default folder drops out and the file lands where
    // getSettingsFile() points.
    options.folderName = AppPreferences::getSettingsFile().getParentDirectory().getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // A changed value is also written about three seconds after the last change while the message
    // loop runs, without a call to save().
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = &lock;
    return options;
}
} // namespace

AppPreferences::AppPreferences()
{
    // Each name also forms the entry's keys in the file, so renaming one cuts it off from values
    // already stored. The rows fill metaValueEntries in this order, which is not the order of the
    // ids.
    static const std::pair<int, const char*> generatorRows[numMetaValueEntries] = {
        { 6, "Speaker Count" },
        { 5, "Speaker Size" },
        { 1, "Cabinet Manufacturer" },
        { 2, "Cabinet Model" },
        { 3, "Speaker Manufacturer" },
        { 4, "Speaker Model" },
        { 7, "Mic Manufacturer" },
        { 8, "Mic Model" },
        { 9, "Mic Position" },
        { 10, "Mic Orientation" },
        { 11, "Mic Distance" },
        { 12, "Mic Distance Units" },
        { 17, "Iteration" },
    };
    for (size_t i = 0; i < metaValueEntries.size(); ++i)
    {
        metaValueEntries[i].id = generatorRows[i].first;
        metaValueEntries[i].name = generatorRows[i].second;
    }
    // Only records how to open the file; the first openFile() does the opening.
    properties.setStorageParameters (settingsOptions (prefsLock));
}

AppPreferences::~AppPreferences() = default;

juce::File AppPreferences::getSettingsFile()
{
    // settingsOptions() takes only the parent folder from here and builds the file name again from
    // applicationName and filenameSuffix, so the two places must agree.
    return getUserSettingsFolder().getChildFile ("Quarvel Audio").getChildFile ("Tavrin 3").getChildFile ("Tavrin 3.settings");
}

juce::PropertiesFile* AppPreferences::openFile()
{
    // The properties object keeps ownership, so callers use the pointer and never delete it.
    return properties.getUserSettings();
}

void AppPreferences::validateDirectory (juce::String& folder)
{
    // The tests run from left to right, so relative text never reaches the File constructor, which
    // expects an absolute path. exists() accepts a plain file as well as a folder.
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder) || ! juce::File (folder).exists())
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
}

void AppPreferences::load()
{
    auto* file = openFile();
    if (file == nullptr)
        return;

    // A missing key reads as empty text, which validateDirectory() turns into the home directory.
    // On a first start SAVE_DIR therefore points there, while AUDIO_INPUT_DEVICE stays empty.
    for (const auto& text : textKeys)
    {
        auto& member = this->*text.member;
        member = file->getValue (text.key, {});
        if (text.isFolder)
            validateDirectory (member);
    }
    loadNumbers (*file);

    for (auto& entry : metaValueEntries)
        syncMetaDataField (entry, false);
}

void AppPreferences::loadNumbers (juce::PropertiesFile& file)
{
    audioSampleRate = file.getValue ("AUDIO_SAMPLE_RATE", juce::String (defaultSampleRate)).getDoubleValue();
    // Text that is no number converts to 0, so this test catches it together with negative,
    // infinite and NaN values. The buffer size below relies on the same conversion.
    if (! std::isfinite (audioSampleRate) || audioSampleRate <= 0.0)
        audioSampleRate = defaultSampleRate;

    audioBufferSize = file.getValue ("AUDIO_BUFFER_SIZE", juce::String (defaultBufferSize)).getIntValue();
    if (audioBufferSize <= 0)
        audioBufferSize = defaultBufferSize;

    enableAnimation = file.getBoolValue ("ENABLE_ANIMATION", true);
    singleSoloMode = file.getBoolValue ("SINGLE_SOLO_MODE", true);
    outputFormat = inRangeOr (file.getIntValue ("OUTPUT_FORMAT", defaultOutputFormat), 1, 2, defaultOutputFormat);
    // The leading :: picks the constant; without it the name would mean the member being assigned,
    // and its old value would serve as the fallback. A stored 4 becomes 3.
    defaultProcessingMode = inRangeOr (file.getIntValue ("DEFAULT_PROCESSING_MODE", ::defaultProcessingMode), 1, 3, ::defaultProcessingMode);
}

bool AppPreferences::save()
{
    auto* file = openFile();
    if (file == nullptr)
        return false;

    for (const auto& text : textKeys)
        file->setValue (text.key, this->*text.member);
    saveNumbers (*file);

    for (auto& entry : metaValueEntries)
        syncMetaDataField (entry, true);

    // True also when no value had changed and nothing needed writing; false means that the write
    // failed.
    return file->saveIfNeeded();
}

void AppPreferences::saveNumbers (juce::PropertiesFile& file)
{
    file.setValue ("AUDIO_SAMPLE_RATE", exactDecimalText (audioSampleRate));
    file.setValue ("AUDIO_BUFFER_SIZE", juce::String (audioBufferSize));
    // Written as a digit because getBoolValue() reads the text as a number: "true" would come back
    // as false.
    file.setValue ("ENABLE_ANIMATION", enableAnimation ? "1" : "0");
    file.setValue ("SINGLE_SOLO_MODE", singleSoloMode ? "1" : "0");
    file.setValue ("OUTPUT_FORMAT", juce::String (outputFormat));
    file.setValue ("DEFAULT_PROCESSING_MODE", juce::String (defaultProcessingMode));
}

// Handles both directions so that the keys are built in one place. The entry "Mic Model" uses "Mic
// Model: Value", "Mic Model: Cab" and "Mic Model: File". An entry without a name is skipped, as
// its keys would not tell it from another nameless one.
void AppPreferences::syncMetaDataField (MetaValueEntry& entry, bool saving)
{
    auto* file = openFile();
    if (file == nullptr || entry.name.isEmpty())
        return;

    const auto valueKey = entry.name + ": Value";
    const auto cabKey = entry.name + ": Cab";
    const auto fileKey = entry.name + ": File";
    if (saving)
    {
        file->setValue (valueKey, entry.value);
        file->setValue (cabKey, juce::String (entry.cab));
        file->setValue (fileKey, juce::String (entry.file));
        return;
    }
    // Keys not yet in the file give an empty value and -1 for both numbers.
    entry.value = file->getValue (valueKey, {});
    entry.cab = file->getIntValue (cabKey, -1);
    entry.file = file->getIntValue (fileKey, -1);
}
