#pragma once

// What the settings-meaning fuzz target does with one input, shared with the
// normal test suite, which replays every input that ever broke it. The input
// builds a settings file whose values are the ones that matter: folders that
// are folders, files, FIFOs, links to devices, dangling links and loops;
// sample rates, buffer sizes and channel masks of every text form; search
// paths; name-generator rows. The file itself may be a file, a link to
// /dev/null, a FIFO or missing. Reading it must give only values the
// program can use, writing it must succeed and keep the file private to
// others' writes, and reading what was written must give the same values.
// The caller points XDG_CONFIG_HOME at a folder of its own.

#include "IRFuzzInputs.h"
#include "app/ground/AppPreferences.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace settingsfuzz
{
// The things a settings value may name, made once below root.
inline void makeSandbox (const juce::File& root)
{
    root.getChildFile ("lib/sub").createDirectory();
    root.getChildFile ("lib/cab.syx").replaceWithText ("not an IR");
    const auto at = [&root] (const char* name)
    { return root.getChildFile (name).getFullPathName().toStdString(); };
    ::mkfifo (at ("pipe").c_str(), 0600);
    ::symlink ("/dev/null", at ("null").c_str());
    ::symlink (at ("missing/x").c_str(), at ("gone").c_str());
    ::symlink (at ("loop").c_str(), at ("loop").c_str());
    ::symlink (at ("lib").c_str(), at ("linked-lib").c_str());
}

class ValueMaker
{
public:
    ValueMaker (const std::uint8_t* data, std::size_t size, const juce::File& sandboxFolder)
        : fields (data, size), sandbox (sandboxFolder) {}

    std::uint8_t byte() { return fields.byte(); }

    juce::String raw()
    {
        juce::String text;
        for (int n = fields.byte() % 12; n > 0; --n)
            text += juce::String::charToString ((juce::juce_wchar) juce::jmax ((std::uint8_t) 1, fields.byte()));
        return text;
    }

    juce::String pick (std::initializer_list<const char*> table)
    {
        const auto choice = fields.byte();
        return choice >= 0xF0 ? raw() : juce::String (table.begin()[choice % table.size()]);
    }

    juce::String folder()
    {
        const auto root = sandbox.getFullPathName();
        switch (fields.byte() % 12)
        {
            case 0:
                return {};
            case 1:
                return root + "/lib";
            case 2:
                return root + "/lib/cab.syx";
            case 3:
                return root + "/pipe";
            case 4:
                return root + "/null";
            case 5:
                return root + "/gone";
            case 6:
                return root + "/loop";
            case 7:
                return root + "/linked-lib/../lib/sub";
            case 8:
                return "lib/sub";
            case 9:
                return "/";
            case 10:
                return root + "/" + raw();
            default:
                return raw();
        }
    }

    juce::String searchPaths()
    {
        juce::StringArray paths;
        for (int n = fields.byte() % 5; n > 0; --n)
            paths.add (folder());
        return paths.joinIntoString ((fields.byte() & 1) != 0 ? ";" : ";;");
    }

    juce::String number()
    {
        return pick ({ "48000", "44100.0", "4.41e4", " 96000 ", "0", "-1", "nan", "inf", "-inf", "1e309", "64", "99999999999", "0x40", "3", "1", "2", "" });
    }

    juce::String mask()
    {
        const auto choice = fields.byte() % 4;
        if (choice == 0)
            return juce::String::repeatedString ("9", fields.byte() * 2);
        if (choice == 1)
            return "1" + juce::String::repeatedString ("0", fields.byte() * 2);
        return number();
    }

private:
    irfuzz::FieldReader fields;
    juce::File sandbox;
};

inline bool isUsableFolder (const juce::String& folder)
{
    return juce::File::isAbsolutePath (folder) && juce::File (folder).exists();
}

inline bool holdsUsableValues (const AppPreferences& p)
{
    for (const auto* folder : { &p.saveDirSession, &p.lastSession, &p.tools.irSearchPathBrowseDir, &p.browseDir, &p.browseRefirDir, &p.saveDir, &p.tools.irCaptureSaveDir, &p.tools.irRenameBrowseDir, &p.tools.copyFilenameToIrNameSourceDir, &p.tools.wav2syxSourceDir, &p.tools.wav2syxDestDir, &p.tools.ir2syxSourceDir, &p.tools.ir2syxDestDir, &p.tools.irphaseinvertSourceDir, &p.tools.irphaseinvertDestDir, &p.tools.rawsyx2irSourceDir, &p.tools.rawsyx2irDestDir, &p.tools.ir2rawsyxSourceDir, &p.tools.ir2rawsyxDestDir, &p.tools.batchcompSourceDir, &p.tools.batchcompRefirDir, &p.tools.batchcompDestDir })
        if (! isUsableFolder (*folder))
            return false;

    if (! std::isfinite (p.audioSampleRate) || p.audioSampleRate <= 0.0 || p.audioBufferSize <= 0)
        return false;

    for (const auto* mask : { &p.audioInputChannel, &p.audioOutputChannel })
    {
        if (mask->isEmpty())
            continue;
        juce::BigInteger bits;
        bits.parseString (*mask, 10);
        if (bits.getHighestBit() >= 1024 || ! mask->containsOnly ("0123456789"))
            return false;
    }

    ProcessingMode mode;
    if ((p.outputFormat != OutputFormat::standard && p.outputFormat != OutputFormat::lumaspan) || ! processingModeFromNumber (static_cast<int> (p.defaultProcessingMode), mode))
        return false;

    for (const auto& entry : p.metaValueEntries)
        if (entry.cab < -1 || entry.cab > 1 || entry.file < -1 || entry.file > 1)
            return false;
    return true;
}

inline bool sameValues (const AppPreferences& a, const AppPreferences& b)
{
    for (size_t i = 0; i < a.metaValueEntries.size(); ++i)
    {
        const auto &x = a.metaValueEntries[i], &y = b.metaValueEntries[i];
        if (x.value != y.value || x.cab != y.cab || x.file != y.file)
            return false;
    }
    return a.saveDirSession == b.saveDirSession && a.browseDir == b.browseDir && a.tools.batchcompDestDir == b.tools.batchcompDestDir
           && a.irSearchPaths == b.irSearchPaths && a.mainWindowState == b.mainWindowState
           && a.audioSampleRate == b.audioSampleRate && a.audioBufferSize == b.audioBufferSize
           && a.audioInputChannel == b.audioInputChannel && a.audioOutputChannel == b.audioOutputChannel
           && a.enableAnimation == b.enableAnimation && a.singleSoloMode == b.singleSoloMode
           && a.outputFormat == b.outputFormat && a.defaultProcessingMode == b.defaultProcessingMode;
}

// Puts the settings file in place as the input says: a file of the values,
// a link to /dev/null, a FIFO, or nothing. Returns the search paths the file
// holds, which are kept as read.
inline juce::String placeSettingsFile (ValueMaker& values)
{
    const auto file = AppPreferences::getSettingsFile();
    file.getParentDirectory().deleteRecursively();
    file.getParentDirectory().createDirectory();

    juce::StringPairArray settings (false);
    static const char* const folderKeys[] = { "SAVE_DIR_SESSION", "LAST_SESSION", "BROWSE_DIR", "SAVE_DIR", "IR_CAPTURE_SAVE_DIR", "BATCHCOMP_DEST_DIR" };
    for (const auto* key : folderKeys)
        settings.set (key, values.folder());
    const auto searchPaths = values.searchPaths();
    settings.set ("IR_SEARCH_PATHS", searchPaths);
    settings.set ("AUDIO_SAMPLE_RATE", values.number());
    settings.set ("AUDIO_BUFFER_SIZE", values.number());
    settings.set ("AUDIO_INPUT_CHANNEL", values.mask());
    settings.set ("AUDIO_OUTPUT_CHANNEL", values.mask());
    settings.set ("ENABLE_ANIMATION", values.pick ({ "1", "0", "true", "yes", "" }));
    settings.set ("OUTPUT_FORMAT", values.number());
    settings.set ("DEFAULT_PROCESSING_MODE", values.number());
    for (const auto* row : { "Speaker Count", "Mic Model", "Iteration" })
    {
        settings.set (juce::String (row) + ": Value", values.raw());
        settings.set (juce::String (row) + ": Cab", values.number());
        settings.set (juce::String (row) + ": File", values.number());
    }

    const auto path = file.getFullPathName().toStdString();
    switch (values.byte() % 4)
    {
        case 0:
            ::symlink ("/dev/null", path.c_str());
            return {};
        case 1:
            ::mkfifo (path.c_str(), 0600);
            return {};
        case 2:
            return {};
        default:
            file.replaceWithText (AppPreferencesFile::toText (settings));
            return searchPaths;
    }
}

// False when a property above does not hold.
inline bool exerciseSettingsMeaning (const std::uint8_t* data, std::size_t size, const juce::File& sandbox)
{
    ValueMaker values (data, size, sandbox);
    const auto searchPaths = placeSettingsFile (values);

    AppPreferences first;
    first.load();
    if (! holdsUsableValues (first) || first.irSearchPaths != searchPaths || ! first.save())
        return false;

    // Whatever stood there before, what the program wrote is a file that
    // nobody but its owner may write.
    struct stat info
    {
    };
    constexpr mode_t othersWrite = S_IWGRP | S_IWOTH;
    if (::lstat (AppPreferences::getSettingsFile().getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode) || (info.st_mode & othersWrite) != 0)
        return false;

    AppPreferences second;
    second.load();
    return sameValues (first, second);
}
} // namespace settingsfuzz
