#pragma once

#include "widgets/ZEBRotaryKnob.h"
#include "widgets/ZEBSliderComponent.h"
#include "widgets/skin/KnobSkinSettings.h"
#include "widgets/skin/SliderSkinSettings.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <memory>
#include <utility>

/** The one way to build a knob, a fader, a check box or a text box from its
    skin record. Each factory
    builds the kit's control or a class derived from it (the mixer's own knob
    and fader); arguments before the record's own go first to the class's
    constructor. Null when the record was not read. */

/** Gives a knob its name label and value readout from the record. The knob
    keeps its wish for keyboard focus: Tab reaches it and a click focuses it. */
void applyKnobSkin (ZEBRotaryKnob& knob, const KnobSkinSettings& settings);

/** The value readout a fader's record describes. */
ValueReadoutSettings makeFaderReadoutSettings (const SliderSkinSettings& settings);

/** The check box a record describes; its caption and tick take the record's
    caption colour, else the one given. */
std::unique_ptr<juce::ToggleButton> makeSkinnedToggle (const ToggleSkinProperties& settings, juce::Colour textWhenAbsent);

/** The text box a record describes, with the colours the record gives. */
std::unique_ptr<juce::TextEditor> makeSkinnedTextBox (const TextBoxSkinProperties& settings);

template <typename Knob = ZEBRotaryKnob>
std::unique_ptr<Knob> makeSkinnedKnob (const KnobSkinSettings& s)
{
    if (! s.valid)
        return {};
    auto knob = std::make_unique<Knob> (s.controlBounds, s.background, s.knobTop, s.knobPlacementX, s.knobPlacementY, s.knobTopOffsetX, s.knobTopOffsetY);
    applyKnobSkin (*knob, s);
    return knob;
}

template <typename Slider = ZEBSliderComponent, typename... Leading>
std::unique_ptr<Slider> makeSkinnedSlider (const SliderSkinSettings& s, const juce::String& thumbTooltip, Leading&&... leading)
{
    if (! s.valid)
        return {};
    auto slider = std::make_unique<Slider> (std::forward<Leading> (leading)...,
                                            s.controlBounds,
                                            s.controlBoundsWithoutUnits,
                                            s.backgroundPosition.x,
                                            s.backgroundPosition.y,
                                            s.thumbPosition.x,
                                            s.thumbPosition.y,
                                            s.thumbMinPosition,
                                            s.thumbMaxPosition,
                                            thumbTooltip,
                                            s.background,
                                            s.thumb,
                                            s.thumb);
    slider->createValueReadout (makeFaderReadoutSettings (s));
    return slider;
}
