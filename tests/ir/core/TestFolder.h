#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

// A fresh folder per test for the files a test writes, removed afterwards,
// and the makers of those files: sox for the many WAV variants real files
// come in, JUCE's writer for exact sample values.
// For the first line of a test whose files sox makes.
#define TAVRIN_SKIP_UNLESS_SOX_RUNS()                                                                 \
    if (! TestFolder::soxRuns())                                                                      \
    GTEST_SKIP() << "sox, which makes this test's WAV files, is a program of the build machine that " \
                    "a test run under Wine cannot start"

// size bytes of a pseudo-random pattern that seed chooses.
inline juce::MemoryBlock patterned (size_t size, int seed)
{
    juce::MemoryBlock bytes (size);
    juce::Random random (seed);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char) random.nextInt (256);
    return bytes;
}

// For the first line of a test that makes symbolic links.
#define TAVRIN_SKIP_UNLESS_LINKS_CAN_BE_MADE()                                                        \
    if (! TestFolder::linksCanBeMade())                                                               \
    GTEST_SKIP() << "no symbolic link can be made here: the framework makes none in a Windows build " \
                    "with MinGW, and Wine's CreateSymbolicLinkW reports one made but leaves none behind"

class TestFolder
{
public:
    TestFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("tavrin-load-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TestFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    const juce::File& getFolder() const { return folder; }

    // Whether sox starts: it is a program of the machine that builds the tests,
    // which a test built for Windows, run under Wine, cannot start.
    static bool soxRuns()
    {
        juce::ChildProcess process;
        return process.start ("sox --version") && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
    }

    // Whether a symbolic link to a folder can be made here.
    static bool linksCanBeMade()
    {
        const TestFolder probe;
        const auto target = probe.file ("target");
        return target.createDirectory() && target.createSymbolicLink (probe.file ("link"), false)
               && probe.file ("link").isSymbolicLink();
    }

    // Makes a WAV with sox from its synthesiser: outputOptions (rate, depth,
    // encoding, channels) describe the file, effects the signal.
    juce::File sox (const juce::String& name, const juce::StringArray& outputOptions, const juce::StringArray& effects) const
    {
        const auto output = file (name);
        // No dither, so every depth carries the same signal; the options also
        // describe the synthesiser's input, so the signal is made at the
        // file's own rate rather than resampled into it.
        juce::StringArray command { "sox", "-D" };
        command.addArray (outputOptions);
        command.add ("-n");
        command.addArray (outputOptions);
        command.add (output.getFullPathName());
        command.addArray (effects);

        juce::ChildProcess process;
        EXPECT_TRUE (process.start (command)) << "sox is installed by scripts/deps.sh";
        const auto messages = process.readAllProcessOutput();
        EXPECT_EQ (process.getExitCode(), 0u) << messages;
        return output;
    }

    // A WAV written by JUCE from the given channels.
    juce::File writeWav (const juce::String& name, const std::vector<std::vector<float>>& channels, double rate, int bits) const
    {
        const auto output = file (name);
        const auto length = channels.empty() ? 0 : (int) channels[0].size();
        std::vector<const float*> pointers;

        for (auto& channel : channels)
            pointers.push_back (channel.data());

        juce::WavAudioFormat format;
        std::unique_ptr<juce::OutputStream> stream (output.createOutputStream().release());
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, (unsigned) channels.size(), bits, {}, 0));
        EXPECT_NE (writer, nullptr);

        if (writer != nullptr)
        {
            stream.release(); // the writer owns it now
            writer->writeFromFloatArrays (pointers.data(), (int) pointers.size(), length);
        }

        return output;
    }

    juce::File writeBytes (const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        const auto output = file (name);
        output.create();

        if (bytes.getSize() > 0) // replaceWithData removes the file for an empty block
            output.replaceWithData (bytes.getData(), bytes.getSize());
        return output;
    }

private:
    juce::File folder;
};
