#pragma once

#include "base/IRGeometry.h"
#include "ir/core/IRMetadata.h"
#include "ir/core/IRSamples.h"

// One loaded IR, good or failed: where it came from, how the load ended, and
// its samples at 48 kHz. The loader creates and owns records; the session
// copies the fields it keeps. A record is used by one thread at a time.
// Each channel reads as a full 16384-sample buffer but takes memory only for
// the samples the source gave.
// The kind of file a record was read from, by its extension.
enum class IRFileType
{
    none = 0,
    syx = 1,
    ir = 2,
    wav = 3,
    other = 4,
    irx = 5,
};

// How a load failed; the import notice turns each into a message for the user.
enum class IRErrorCode
{
    none = 0,
    noSuchFile = 1, // an empty path, a folder, or nothing at the path
    unknownExtension = 2,
    unreadableIrFile = 3, // an .ir/.irx file that fails its checks
    lumaspanSyx = 4, // a scrambled high-resolution block, kept in rawSyx
    notIrSyx = 5, // a file that holds no IR: a .syx without an image that decodes, a WAV without samples
    channelCount = 6, // a WAV with other than one or two channels
    unreadableWav = 7, // a WAV that cannot be opened or read, or no regular file (a FIFO, a device)
};

struct IRRecord
{
    // Every IR buffer in the program: 16384 samples at 48 kHz.
    static constexpr int bufferLength = IRGeometry::bufferLength;

    // Which channel of the source the record stands for.
    enum Channel
    {
        leftChannel = 1,
        rightChannel = 2,
        unchosenStereoChannel = 3, // a stereo file before the user picks a side
    };

    // Back to a fresh record: flags, codes, counts and strings cleared,
    // channel 1, rawSyx freed, both channels zero. The metadata stay.
    void reset();

    // .syx, .ir and .irx files store the IR's name inside them, so it can be
    // rewritten there.
    bool isNameEditable() const noexcept { return isFileDataLoaded; }

    // The samples of the chosen channel: right for channel 2, else left.
    const IRSamples& getChosenChannel() const noexcept { return channel == rightChannel ? right : left; }

    // The source's length once brought to 48 kHz (WAV), where its fade-out
    // belongs; fileLength for a source already at 48 kHz.
    int getFileLengthAt48k() const noexcept;

    juce::String path;
    juce::String name;
    IRFileType fileType = IRFileType::none;
    bool ok = false;
    IRErrorCode errorCode = IRErrorCode::none;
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
    IRSamples left; // the left (or only) channel
    IRSamples right;
    juce::MemoryBlock rawSyx; // the whole .syx file, kept only for IRErrorCode::lumaspanSyx
};
