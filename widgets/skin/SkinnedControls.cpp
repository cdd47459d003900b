#include "widgets/skin/SkinnedControls.h"

namespace
{
juce::Font fontOf (const juce::Typeface::Ptr& typeface)
{
    return typeface != nullptr ? juce::Font (typeface) : juce::Font();
}
} // namespace

void applyKnobSkin (ZEBRotaryKnob& knob, const KnobSkinSettings& s)
{
    knob.createNameLabel (s.labelTextRect, s.labelTextJustify, s.labelTypeface, s.labelFontColour, s.labelFontSize);
    const auto fieldFont = fontOf (s.fieldTypeface);
    knob.createValueReadout (s.fieldPosition, s.fieldBackground, &fieldFont, s.fieldFontSize, s.fieldFontColour, s.fieldTextJustify, s.fieldTextRect, 1.0f);
    knob.setWantsKeyboardFocus (false);
}

ValueReadoutSettings makeFaderReadoutSettings (const SliderSkinSettings& s)
{
    ValueReadoutSettings field;
    field.backgroundImage = s.fieldBackground;
    field.bounds = { s.fieldPosition.x, s.fieldPosition.y, s.fieldBackground.getWidth(), s.fieldBackground.getHeight() };
    field.font = fontOf (s.fieldTypeface);
    field.fontSize = s.fieldFontSize;
    field.textColour = s.fieldFontColour;
    field.justification = s.fieldTextJustify;
    field.textRect = s.fieldTextRect;
    return field;
}
