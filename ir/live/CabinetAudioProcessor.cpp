/*
 * Runs live audio through a convolution filter and then a level-dependent gain, both controlled by
 * two processor parameters. Setting a parameter by name notifies this object as its listener, and
 * the callback passes the new value on to the convolver and the taper. The audio callback reads
 * the parameters only through those two objects. Prepare the convolver for the sample rate before
 * processing blocks.
 */
#include "ir/live/CabinetAudioProcessor.h"

#include "ir/live/AudioParameterBoolEx.h"

namespace
{
// Parameter names are compared over at most this many characters.
constexpr int parameterNameLength = 64;
constexpr float levelDefault = 0.01f;
constexpr float levelStep = 0.01f;
const char* const enableName = "Cabinet Enable";
const char* const levelName = "Volume Level";
} // namespace

CabinetAudioProcessor::CabinetAudioProcessor()
{
    taper.setEnabled (true);
    convolver.setEnabled (false);

    auto enable = std::make_unique<AudioParameterBoolEx> (juce::ParameterID { "ENABLE", 1 }, enableName);
    auto level = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "LEVEL", 1 },
                                                              levelName,
                                                              juce::NormalisableRange<float> (0.0f, 1.0f, levelStep),
                                                              levelDefault);
    enableParameter = enable.get();
    levelParameter = level.get();
    enableParameter->addListener (this);
    levelParameter->addListener (this);

    // The processor takes ownership here, so the raw pointers kept above stay usable. The order of
    // these two calls sets the parameter indexes, which parameterValueChanged relies on to tell
    // them apart.
    addParameter (enable.release());
    addParameter (level.release());
}

CabinetAudioProcessor::~CabinetAudioProcessor()
{
    // The base class still owns the parameters at this point and deletes them after this body, so
    // the pointers are valid.
    enableParameter->removeListener (this);
    levelParameter->removeListener (this);
}

const juce::String CabinetAudioProcessor::getName() const
{
    return "ZEB Cabinet Processor";
}

bool CabinetAudioProcessor::setParameterByName (const juce::String& name, float value)
{
    for (auto* parameter : getParameters())
    {
        if (parameter->getName (parameterNameLength) == name)
        {
            parameter->setValue (value);
            // setValue alone does not call listeners; this call runs parameterValueChanged before
            // returning, which is what reaches the convolver and the taper.
            parameter->sendValueChangedMessageToListeners (value);
            return true;
        }
    }

    return false;
}

void CabinetAudioProcessor::setLevel (float level)
{
    setParameterByName (levelName, level);
}

void CabinetAudioProcessor::setFilterEnabled (bool enabled)
{
    setParameterByName (enableName, enabled ? 1.0f : 0.0f);
}

void CabinetAudioProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex == enableParameterIndex)
    {
        const bool on = newValue != 0.0f;
        convolver.setEnabled (on);
        taper.setEnabled (on);
    }
    else if (parameterIndex == levelParameterIndex)
    {
        // The parameter's range is 0 to 1, so the normalised value is the level itself: 0.5
        // selects table entry 127, a gain of about 0.295.
        taper.setLevel (newValue);
    }
}

void CabinetAudioProcessor::prepareToPlay (double sampleRate, int)
{
    convolver.prepare (sampleRate);
    // Makes the first filtered block after preparation clear the convolver's history.
    filteredLastBlock = false;
}

void CabinetAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numInputs = std::min (getTotalNumInputChannels(), buffer.getNumChannels());

    // A filter switched back on starts from silence, not from input heard
    // before it was switched off.
    const bool filtering = convolver.isEnabled();
    if (filtering && ! filteredLastBlock)
        convolver.clearHistory();
    filteredLastBlock = filtering;

    for (int channel = 0; channel < numInputs; ++channel)
    {
        float* samples = buffer.getWritePointer (channel);
        if (filtering)
            convolver.processChannel (samples, numSamples, channel);
        // Runs after the filter, and returns at once when the cabinet switch is off, leaving the
        // input unchanged.
        taper.apply (samples, numSamples);
    }

    // Output channels without an input may hold leftover data, so they are silenced.
    for (int channel = numInputs; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    // Relaxed order is enough for the count itself, but it publishes no other data to a reading
    // thread.
    processedBlocks.fetch_add (1, std::memory_order_relaxed);
}
