#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A switch parameter that reports itself as a meta-parameter: it changes how
    other parameters behave (the cabinet switch decides whether the level
    applies at all). Default value: on.
*/
class AudioParameterBoolEx : public juce::AudioParameterBool
{
public:
    AudioParameterBoolEx (const juce::ParameterID& parameterID, const juce::String& parameterName)
        : juce::AudioParameterBool (parameterID, parameterName, true)
    {
    }

    bool isMetaParameter() const override { return metaParameter; }

private:
    bool metaParameter = true;
};
