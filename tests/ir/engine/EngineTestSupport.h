#pragma once

#include "base/IRGeometry.h"
#include "device/protocol/DeviceRecords.h"
#include "ir/core/IRRecord.h"
#include "ir/engine/LiveMonitorSink.h"
#include "ir/engine/MixerOwner.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

/** The owner the session and the engine see in the tests: preferences as plain
    fields and a connected unit's records. */
class FakeMixerOwner : public MixerOwner
{
public:
    ProcessingMode defaultProcessingMode = ProcessingMode::minimumPhase;
    OutputFormat outputFormat = OutputFormat::standard;
    juce::String lastSessionFolder;
    DeviceInfo device;
    SystemInfo system;

    ProcessingMode getDefaultProcessingMode() override { return defaultProcessingMode; }
    OutputFormat getOutputFormat() override { return outputFormat; }
    juce::String getLastSessionFolder() override { return lastSessionFolder; }
    void getDeviceRecords (DeviceInfo& d, SystemInfo& s) override
    {
        d = device;
        s = system;
    }
};

/** A live sink that keeps what the engine hands it, in place of the audio
    adapter the program binds. */
class RecordingLiveSink : public LiveMonitorSink
{
public:
    std::vector<double> ir;
    float level = 0.0f;
    bool filterEnabled = false;

    bool loadIR (const double* samples) override
    {
        ir.assign (samples, samples + IRGeometry::bufferLength);
        return true;
    }
    void setLevel (float newLevel) override { level = newLevel; }
    void setFilterEnabled (bool enabled) override { filterEnabled = enabled; }
};

/** A decaying noise burst: a plausible cabinet IR of the given length. */
inline std::vector<double> makeTestIR (int length, unsigned seed, int total = 16384)
{
    std::mt19937 random (seed);
    std::normal_distribution<double> noise;
    std::vector<double> ir ((size_t) total, 0.0);
    for (int i = 0; i < length && i < total; ++i)
        ir[(size_t) i] = noise (random) * std::exp (-i / 400.0);
    return ir;
}

/** A loaded IR record as the loader gives it for a mono or stereo file. */
inline std::unique_ptr<IRRecord> makeRecord (const juce::String& path, const juce::String& name, const std::vector<double>& left, const std::vector<double>& right = {}, int channel = 1, int length = 8192)
{
    auto record = std::make_unique<IRRecord>();
    record->path = path;
    record->name = name;
    record->ok = true;
    record->fileType = IRFileType::wav;
    record->isWavSource = true;
    record->isStereo = ! right.empty();
    record->channelCount = right.empty() ? 1 : 2;
    record->channel = channel;
    record->length = length;
    record->left.assign (left.data(), (int) left.size());
    record->right.assign (right.data(), (int) right.size());
    return record;
}

/** Writes a 24-bit WAV file at 48 kHz, one vector per channel. */
inline bool writeTestWav (const juce::File& file, const std::vector<std::vector<double>>& channels, int frames)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), 48000.0, (unsigned) channels.size(), 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();

    juce::AudioBuffer<float> buffer ((int) channels.size(), frames);
    for (int c = 0; c < (int) channels.size(); ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, (float) (0.5 * channels[(size_t) c][(size_t) i]));
    return writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}
