#pragma once

#include "ir/core/IRMetadata.h"

#include <vector>

// One loaded IR, good or failed: where it came from, how the load ended, and
// its samples at 48 kHz. The loader creates and owns records; the session
// copies the fields it keeps. A record is used by one thread at a time.
struct IRRecord
{
    // Every IR buffer in the program: 16384 samples at 48 kHz.
    static constexpr int bufferLength = 16384;

    enum FileType
    {
        noFileType = 0,
        syxFile = 1,
        irFile = 2,
        wavFile = 3,
        otherFile = 4,
        irxFile = 5,
    };

    // The import notice turns each into a message for the user.
    enum ErrorCode
    {
        noError = 0,
        errorNoSuchFile = 1, // an empty path, a folder, or nothing at the path
        errorUnknownExtension = 2,
        errorUnreadableIrFile = 3, // an .ir/.irx file that fails its checks
        errorLumaspanSyx = 4, // a scrambled high-resolution block, kept in rawSyx
        errorNotIrSyx = 5, // a .syx that holds no IR image that decodes
        errorChannelCount = 6, // a WAV with other than one or two channels
        errorUnreadableWav = 7, // a WAV that cannot be opened or read
    };

    // Which channel of the source the record stands for.
    enum Channel
    {
        leftChannel = 1,
        rightChannel = 2,
        unchosenStereoChannel = 3, // a stereo file before the user picks a side
    };

    IRRecord();

    // Back to a fresh record: flags, codes, counts and strings cleared,
    // channel 1, rawSyx freed, both buffers zero. The metadata stay.
    void reset();

    // .syx, .ir and .irx files store the IR's name inside them, so it can be
    // rewritten there.
    bool isNameEditable() const noexcept { return isFileDataLoaded; }

    // The buffer of the chosen channel: right for channel 2, else left.
    const std::vector<double>& getChosenChannel() const noexcept { return channel == rightChannel ? right : left; }

    // The source's length once brought to 48 kHz (WAV), where its fade-out
    // belongs; fileLength for a source already at 48 kHz.
    int getFileLengthAt48k() const noexcept;

    juce::String path;
    juce::String name;
    int fileType = noFileType;
    bool ok = false;
    int errorCode = noError;
    bool isWavSource = false;
    bool isProcessed = false; // the file says its samples are processed already
    bool isFileDataLoaded = false; // the file was read whole (.syx, .ir, .irx)
    bool isStereo = false;
    bool isRawDump = false; // a raw-IR dump, which carries no name
    int channel = leftChannel;
    IRMetadata metadata;
    int length = 0; // meaningful samples: 8192 for WAV and .ir, 2040 for a device block
    int fileLength = 0; // the source's length in samples (WAV)
    double sampleRate = 0.0; // the source's sample rate (WAV)
    int channelCount = 0; // 0 when the file did not load
    std::vector<double> left;
    std::vector<double> right;
    juce::MemoryBlock rawSyx; // the whole .syx file, kept only for errorLumaspanSyx
};
