#pragma once

#include "ir/engine/IRConvolver.h"
#include "ir/engine/LiveMonitorSink.h"
#include "ir/engine/VolumeTaper.h"

#include <juce_audio_processors/juce_audio_processors.h>

class AudioParameterBoolEx;

/** Live monitoring: the audio interface's input runs through this processor on
    the audio device thread; channels 0 and 1 are filtered with the mix and every
    channel is scaled by the level. Two parameters: "Cabinet Enable" (index 0)
    switches filter and level together (off passes the input unchanged) and
    "Volume Level" (index 1) chooses the gain through the taper.

    Threads: processBlock on the audio device thread, never allocating and never
    waiting; prepareToPlay while no callback runs; loadIR on the mix engine's
    thread (under its live-copy lock, then the convolver's build lock);
    setParameterByName, setLevel and setFilterEnabled on the mix engine's
    thread or the message thread. The flags and the gain the audio thread
    reads are atomics.
*/
class CabinetAudioProcessor : public juce::AudioProcessor,
                              public LiveMonitorSink,
                              public juce::AudioProcessorParameter::Listener
{
public:
    static constexpr int enableParameterIndex = 0;
    static constexpr int levelParameterIndex = 1;

    CabinetAudioProcessor();
    ~CabinetAudioProcessor() override;

    /** Sets the first parameter whose name is exactly name (normalised value) and
        tells its listeners. False, and nothing changed, for an unknown name. */
    bool setParameterByName (const juce::String& name, float value);

    // LiveMonitorSink: the mix engine's calls, through the two parameters.
    bool loadIR (const double* ir) override { return convolver.loadIR (ir); }
    void setLevel (float level) override;
    void setFilterEnabled (bool enabled) override;

    IRConvolver& getConvolver() noexcept { return convolver; }
    const VolumeTaper& getTaper() const noexcept { return taper; }

    /** The number of blocks processed so far (any thread may read it). */
    std::uint64_t getProcessedBlockCount() const noexcept { return processedBlocks.load(); }

    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // juce::AudioProcessorParameter::Listener
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

private:
    VolumeTaper taper;
    IRConvolver convolver;
    AudioParameterBoolEx* enableParameter = nullptr;
    juce::AudioParameterFloat* levelParameter = nullptr;

    // Audio thread only: whether the previous block was filtered.
    bool filteredLastBlock = false;
    std::atomic<std::uint64_t> processedBlocks { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabinetAudioProcessor)
};
