#pragma once

#include "widgets/ZEBEffectParam.h"

#include <cmath>

/** The device value of a knob's or slider's normalised position: the position
    scaled to 0..65534, or, when the binding maps its range, the range's value
    at that position rounded to the closest whole number, so the full travel
    gives the range's maximum and the middle of -12..12 gives 0. */
inline juce::int32 rawValueForPosition (float position, const ZEBEffectParam& binding)
{
    static constexpr float fullScale = 65534.0f;

    if (binding.rawValueMode != 1 || (binding.rangeMin == 0.0f && binding.rangeMax == 0.0f))
        return static_cast<juce::int32> (position * fullScale);

    const auto value = binding.rangeMin + (binding.rangeMax - binding.rangeMin) * position;
    return static_cast<juce::int32> (std::floor (value + 0.5f));
}
