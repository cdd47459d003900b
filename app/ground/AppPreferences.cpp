#include "app/ground/AppPreferences.h"

#include "app/ground/ToolTable.h"
#include "platform/SettingsFolder.h"

#include <iomanip>
#include <limits>
#include <sstream>
#include <variant>

namespace
{
struct TextKey
{
    const char* key;
    juce::String AppPreferences::*member;
    bool isFolder;
};

// Where the text settings are written: one of the program's own, or the
// texts of a tool, as its row in the tool table lists them.
using TextPlace = std::variant<TextKey, ToolKind>;

// The text settings, in the order a new file is written: each tool's texts
// where the file has always had them, not in the tool table's order. The
// audio format, channel masks and options follow them.
const TextPlace textPlaces[] = {
    TextKey { "MAIN_WINDOW_STATE", &AppPreferences::mainWindowState, false },
    TextKey { "SAVE_DIR_SESSION", &AppPreferences::saveDirSession, true },
    TextKey { "LAST_SESSION", &AppPreferences::lastSession, true },
    ToolKind::searchPaths,
    TextKey { "IR_SEARCH_PATHS", &AppPreferences::irSearchPaths, false },
    TextKey { "BROWSE_DIR", &AppPreferences::browseDir, true },
    TextKey { "BROWSE_REFIR_DIR", &AppPreferences::browseRefirDir, true },
    TextKey { "SAVE_DIR", &AppPreferences::saveDir, true },
    ToolKind::capture,
    ToolKind::rename,
    ToolKind::copyFileName,
    ToolKind::wav2Syx,
    ToolKind::ir2Syx,
    ToolKind::phaseInvert,
    ToolKind::rawSyx2IR,
    ToolKind::ir2RawData,
    ToolKind::refIRBatch,
    TextKey { "AUDIO_DEVICE_TYPE", &AppPreferences::audioDeviceType, false },
    TextKey { "AUDIO_INPUT_DEVICE", &AppPreferences::audioInputDevice, false },
    TextKey { "AUDIO_OUTPUT_DEVICE", &AppPreferences::audioOutputDevice, false },
};

// Calls visit (key, value, isFolder) for every text setting, in the order
// the file is written.
template <typename Visit>
void forEachText (AppPreferences& preferences, Visit&& visit)
{
    for (const auto& place : textPlaces)
    {
        if (const auto* own = std::get_if<TextKey> (&place))
            visit (own->key, preferences.*own->member, own->isFolder);
        else
            for (const auto& text : ToolTable::find (std::get<ToolKind> (place)).texts)
                visit (text.key, preferences.tools.*text.member, text.isFolder);
    }
}

// The formats of the tools' popups, after the application's own, in the
// tool table's order.
std::vector<ToolFormat> toolFormats()
{
    std::vector<ToolFormat> formats;
    for (const auto& tool : ToolTable::rows())
        if (tool.format.key != nullptr)
            formats.push_back (tool.format);
    return formats;
}

const std::pair<const char*, juce::String AppPreferences::*> channelMaskKeys[] = {
    { "AUDIO_INPUT_CHANNEL", &AppPreferences::audioInputChannel },
    { "AUDIO_OUTPUT_CHANNEL", &AppPreferences::audioOutputChannel },
};

constexpr double defaultSampleRate = 48000.0;
constexpr int defaultBufferSize = 64;
constexpr auto defaultOutputFormat = OutputFormat::lumaspan;
constexpr auto defaultProcessingMode = ProcessingMode::minimumPhase;

// More channels than any audio interface offers; a mask of this many bits
// takes at most maxChannelMaskDigits decimal digits.
constexpr int maxAudioChannels = 1024;
constexpr int maxChannelMaskDigits = 309;

// A channel mask as stored, or empty (the device's default channels) for one
// wider than any device, one of no channel at all, or one that is no plain
// decimal number. Parsing and printing a mask take time that grows with the
// square of its length, so an overlong text is refused before parsing.
juce::String usableChannelMask (const juce::String& decimal)
{
    if (decimal.length() > maxChannelMaskDigits || ! decimal.containsOnly ("0123456789"))
        return {};
    juce::BigInteger mask;
    mask.parseString (decimal, 10);
    return ! mask.isZero() && mask.getHighestBit() < maxAudioChannels ? decimal : juce::String();
}

// Values the program cannot use (a hand-edited file, another version's) read
// as the key's default rather than reaching the engine or the audio device.
int inRangeOr (int value, int lowest, int highest, int fallback)
{
    return value >= lowest && value <= highest ? value : fallback;
}

// The number a stored text starts with: after white space, an optional sign
// and decimal digits; 0 when it starts with none. A number too large for an
// int gives the nearest int, which no setting takes, where the framework's
// reader would overflow.
int leadingInt (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    auto p = trimmed.getCharPointer();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    juce::int64 value = 0;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin (value * 10 + (*p - '0'), (juce::int64) std::numeric_limits<int>::max() + 1);
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(), (juce::int64) std::numeric_limits<int>::max(), negative ? -value : value);
}

int readInt (const AppPreferencesFile& settings, const juce::String& key, int fallback)
{
    return settings.containsKey (key) ? leadingInt (settings.getValue (key)) : fallback;
}

bool readBool (const AppPreferencesFile& settings, const juce::String& key, bool fallback)
{
    if (! settings.containsKey (key))
        return fallback;
    const auto text = settings.getValue (key);
    return leadingInt (text) != 0 || text.trim().equalsIgnoreCase ("true");
}

// A tick box of a name-generator row: -1 not set, 0 off, 1 on; anything else
// reads as not set.
constexpr int tickNotSet = -1;
constexpr int tickOn = 1;

// The shortest decimal text that reads back as the same double.
juce::String exactDecimalText (double value)
{
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text << std::setprecision (std::numeric_limits<double>::max_digits10) << value;
    return text.str();
}

} // namespace

AppPreferences::AppPreferences()
    : file (getSettingsFile())
{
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
}

AppPreferences::~AppPreferences() = default;

juce::File AppPreferences::getSettingsFile()
{
    return getUserSettingsFolder().getChildFile ("Quarvel Audio").getChildFile ("Tavrin 3").getChildFile ("Tavrin 3.settings");
}

AppPreferencesFile& AppPreferences::openFile()
{
    if (! fileRead)
    {
        // A refused file reads as one holding no keys: every key its default.
        file.reload();
        fileRead = true;
    }
    return file;
}

void AppPreferences::validateDirectory (juce::String& folder)
{
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder) || ! juce::File (folder).exists())
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
}

void AppPreferences::load()
{
    const auto& settings = openFile();
    forEachText (*this, [&settings] (const char* key, juce::String& value, bool isFolder)
                 {
                     value = settings.getValue (key, {});
                     if (isFolder)
                         validateDirectory (value); });
    loadAudioFormat (settings);
    loadChannelMasks (settings);
    loadOptions (settings);

    for (auto& entry : metaValueEntries)
        syncMetaDataField (entry, false);
}

void AppPreferences::loadAudioFormat (const AppPreferencesFile& settings)
{
    audioSampleRate = settings.getValue ("AUDIO_SAMPLE_RATE", juce::String (defaultSampleRate)).getDoubleValue();
    if (! std::isfinite (audioSampleRate) || audioSampleRate <= 0.0)
        audioSampleRate = defaultSampleRate;

    audioBufferSize = readInt (settings, "AUDIO_BUFFER_SIZE", defaultBufferSize);
    if (audioBufferSize <= 0)
        audioBufferSize = defaultBufferSize;
}

void AppPreferences::loadChannelMasks (const AppPreferencesFile& settings)
{
    for (const auto& [key, member] : channelMaskKeys)
        this->*member = usableChannelMask (settings.getValue (key, {}));
}

void AppPreferences::loadOptions (const AppPreferencesFile& settings)
{
    enableAnimation = readBool (settings, "ENABLE_ANIMATION", true);
    singleSoloMode = readBool (settings, "SINGLE_SOLO_MODE", true);
    auto format = defaultOutputFormat;
    outputFormatFromNumber (readInt (settings, "OUTPUT_FORMAT", static_cast<int> (defaultOutputFormat)), format);
    outputFormat = format;
    for (const auto& [key, member] : toolFormats())
    {
        // 0, as written for none, or any number naming no format, is none.
        auto chosen = defaultOutputFormat;
        tools.*member = outputFormatFromNumber (readInt (settings, key, 0), chosen) ? std::optional<OutputFormat> (chosen) : std::nullopt;
    }
    defaultProcessingMode = ::defaultProcessingMode;
    processingModeFromNumber (readInt (settings, "DEFAULT_PROCESSING_MODE", static_cast<int> (::defaultProcessingMode)), defaultProcessingMode);
}

bool AppPreferences::save()
{
    auto& settings = openFile();
    forEachText (*this, [&settings] (const char* key, juce::String& value, bool)
                 { settings.setValue (key, value); });
    saveAudioFormat (settings);
    saveChannelMasks (settings);
    saveOptions (settings);

    for (auto& entry : metaValueEntries)
        syncMetaDataField (entry, true);

    return settings.saveIfNeeded();
}

void AppPreferences::saveAudioFormat (AppPreferencesFile& settings) const
{
    settings.setValue ("AUDIO_SAMPLE_RATE", exactDecimalText (audioSampleRate));
    settings.setValue ("AUDIO_BUFFER_SIZE", juce::String (audioBufferSize));
}

void AppPreferences::saveChannelMasks (AppPreferencesFile& settings) const
{
    for (const auto& [key, member] : channelMaskKeys)
        settings.setValue (key, this->*member);
}

void AppPreferences::saveOptions (AppPreferencesFile& settings) const
{
    settings.setValue ("ENABLE_ANIMATION", enableAnimation ? "1" : "0");
    settings.setValue ("SINGLE_SOLO_MODE", singleSoloMode ? "1" : "0");
    settings.setValue ("OUTPUT_FORMAT", juce::String (outputFormat.has_value() ? static_cast<int> (*outputFormat) : 0));
    for (const auto& [key, member] : toolFormats())
        settings.setValue (key, juce::String ((tools.*member).has_value() ? static_cast<int> (*(tools.*member)) : 0));
    settings.setValue ("DEFAULT_PROCESSING_MODE", juce::String (static_cast<int> (defaultProcessingMode)));
}

void AppPreferences::syncMetaDataField (MetaValueEntry& entry, bool saving)
{
    if (entry.name.isEmpty())
        return;
    auto& settings = openFile();

    const auto valueKey = entry.name + ": Value";
    const auto cabKey = entry.name + ": Cab";
    const auto fileKey = entry.name + ": File";
    if (saving)
    {
        settings.setValue (valueKey, entry.value);
        settings.setValue (cabKey, juce::String (entry.cab));
        settings.setValue (fileKey, juce::String (entry.file));
        return;
    }
    entry.value = settings.getValue (valueKey, {});
    entry.cab = inRangeOr (readInt (settings, cabKey, tickNotSet), tickNotSet, tickOn, tickNotSet);
    entry.file = inRangeOr (readInt (settings, fileKey, tickNotSet), tickNotSet, tickOn, tickNotSet);
}
