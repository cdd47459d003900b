#include "ir/core/WavIRReader.h"

#include "ir/core/WavSizeFields.h"
#include "platform/FileRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The framework hands every integer depth back left-justified in 32 bits, so
// one factor brings 8-, 16-, 24- and 32-bit full scale to +-1.
constexpr double leftJustifiedScale = 1.0 / 2147483648.0;

// The framework's reader opens WAV files of any depth but converts only 8-,
// 16-, 24- and 32-bit integers and 32-bit floats; anything else would come
// out silent.
bool hasReadableSamples (const juce::AudioFormatReader& reader)
{
    const auto bits = reader.bitsPerSample;
    const auto knownDepth = reader.usesFloatingPointData ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    return knownDepth && reader.sampleRate > 0.0 && std::isfinite (reader.sampleRate);
}

// Whether any of the first count float samples the reader gave is a number:
// a file of NaNs and infinities alone would load as silence.
bool holdsAFiniteSample (const std::vector<int>& samples, juce::int64 count)
{
    const auto end = samples.begin() + (std::ptrdiff_t) juce::jlimit ((juce::int64) 0, (juce::int64) samples.size(), count);
    return std::any_of (samples.begin(), end, [] (int bits)
                        {
                            float value;
                            std::memcpy (&value, &bits, sizeof (value));
                            return std::isfinite (value); });
}

// Passes the reader's reads through and notes one that came up short. The
// framework pads such a read with silence, so samples past the end of what
// was read (a data chunk that starts late in a file cut at the read's limit)
// would otherwise load as a silent IR.
class ShortReadWatch : public juce::InputStream
{
public:
    explicit ShortReadWatch (std::unique_ptr<juce::InputStream> sourceToWatch) : source (std::move (sourceToWatch)) {}

    bool cameShort = false;

    int read (void* destination, int bytes) override
    {
        const auto got = source->read (destination, bytes);
        cameShort = cameShort || got < bytes;
        return got;
    }
    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override { return source->setPosition (position); }

private:
    std::unique_ptr<juce::InputStream> source;
};
} // namespace

WavIRReader::WavIRReader() = default;

bool WavIRReader::read (const juce::File& file, IRRecord& record)
{
    // The same read as every other IR file: a FIFO or a device under the
    // name is never opened for a blocking read, and a long file is read only
    // as far as any IR's samples can reach.
    fileBytes.reset();
    if (! readRegularFileStart (file, (size_t) maxReadBytes, fileBytes) && ! isRegularFile (file))
        return false;

    record.name = file.getFileNameWithoutExtension();
    // Only a file the read was cut short of is longer than its bytes.
    const auto readBytes = (juce::int64) fileBytes.getSize();
    readFileBytes (readBytes < maxReadBytes ? readBytes : juce::jmax (readBytes, file.getSize()), record);
    return true;
}

void WavIRReader::read (const void* data, size_t size, IRRecord& record)
{
    fileBytes.replaceAll (data, size);
    readFileBytes ((juce::int64) size, record);
}

void WavIRReader::readFileBytes (juce::int64 fileSize, IRRecord& record)
{
    mendWavSizeFields (fileBytes, fileSize);
    record.ok = false;
    record.isWavSource = true;

    auto watched = std::make_unique<ShortReadWatch> (std::make_unique<juce::MemoryInputStream> (fileBytes, false));
    auto* watch = watched.get();
    std::unique_ptr<juce::AudioFormatReader> reader (wavFormat.createReaderFor (watched.release(), true));

    if (reader == nullptr)
    {
        record.errorCode = IRErrorCode::unreadableWav;
        return;
    }

    const auto channels = static_cast<int> (reader->numChannels);

    if (channels != 1 && channels != 2)
    {
        record.errorCode = IRErrorCode::channelCount;
        return;
    }

    // A file without a single sample is no IR, though its header is sound.
    if (reader->lengthInSamples <= 0)
    {
        record.errorCode = IRErrorCode::notIrSyx;
        return;
    }

    // Only the samples' reads count: the header's own may end at the file's end.
    watch->cameShort = false;

    if (! hasReadableSamples (*reader) || ! readChannels (*reader, record) || watch->cameShort)
    {
        // A read that came short has kept what the file held: a refused file leaves no samples.
        record.left.clear();
        record.right.clear();
        record.errorCode = IRErrorCode::unreadableWav;
        return;
    }

    if (reader->usesFloatingPointData && ! holdsAFiniteSample (readLeft, reader->lengthInSamples)
        && (channels == 1 || ! holdsAFiniteSample (readRight, reader->lengthInSamples)))
    {
        record.left.clear();
        record.right.clear();
        record.errorCode = IRErrorCode::notIrSyx;
        return;
    }

    record.isStereo = channels == 2;
    record.channel = record.isStereo ? IRRecord::unchosenStereoChannel : IRRecord::leftChannel;
    record.channelCount = channels;
    record.fileLength = static_cast<int> (juce::jmin (reader->lengthInSamples, (juce::int64) std::numeric_limits<int>::max()));
    record.sampleRate = reader->sampleRate;
    record.length = samplesKept;
    record.ok = true;
}

bool WavIRReader::readChannels (juce::AudioFormatReader& reader, IRRecord& record)
{
    const auto rate = reader.sampleRate;
    const auto needsResampling = rate != targetSampleRate;
    const auto count = needsResampling ? juce::jlimit (samplesKept, maxSourceSamples, IRResampler::inputSamplesNeeded (rate, samplesKept))
                                       : samplesKept;
    const auto numChannels = static_cast<int> (reader.numChannels);

    try
    {
        readLeft.assign ((size_t) count, 0);
        readRight.assign ((size_t) count, 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    int* destinations[] = { readLeft.data(), readRight.data() };

    if (! reader.read (destinations, numChannels, 0, count, false))
        return false;

    IRSamples* outputs[] = { &record.left, &record.right };

    // Past the file's end the read gave zeros, which add nothing to a
    // resampled value: the resampler takes only the file's own samples.
    const auto fileCount = (int) juce::jlimit ((juce::int64) 0, (juce::int64) count, reader.lengthInSamples);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        // Made here and handed to the record, which keeps it as it is: a
        // copy of it would touch as much fresh memory again.
        std::vector<double> channelSamples ((size_t) samplesKept);

        if (needsResampling)
        {
            toDoubles (destinations[channel], reader.usesFloatingPointData, fileCount, sourceSamples);
            resampler.resample (sourceSamples.data(), fileCount, rate, channelSamples.data(), samplesKept);
        }
        else
        {
            toDoubles (destinations[channel], reader.usesFloatingPointData, count, channelSamples);
        }

        outputs[channel]->assign (std::move (channelSamples));
    }

    return true;
}

void WavIRReader::toDoubles (const int* source, bool isFloat, int count, std::vector<double>& out) const
{
    if ((int) out.size() < count)
        out.resize ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        if (isFloat)
        {
            float value;
            std::memcpy (&value, source + i, sizeof (value));
            // A NaN or infinity in a file would spread through every later sum.
            out[(size_t) i] = std::isfinite (value) ? value : 0.0;
        }
        else
        {
            out[(size_t) i] = source[i] * leftJustifiedScale;
        }
    }
}
