/*
 * Builds or fits out controls from skin records that were read beforehand. The knob and fader
 * functions supply the label and readout that the header's templates attach once the control
 * exists, while the check box and text box are made here whole. An optional colour the record
 * lacks comes from the caller or stays the look-and-feel's.
 */
#include "widgets/skin/SkinnedControls.h"

namespace
{
juce::Font fontOf (const juce::Typeface::Ptr& typeface)
{
    // Without a typeface the font is JUCE's default one.
    return typeface != nullptr ? juce::Font (typeface) : juce::Font();
}
} // namespace

void applyKnobSkin (ZEBRotaryKnob& knob, const KnobSkinSettings& s)
{
    knob.createNameLabel (s.labelTextRect, s.labelTextJustify, s.labelTypeface, s.labelFontColour, s.labelFontSize);
    const auto fieldFont = fontOf (s.fieldTypeface);
    knob.createValueReadout (s.fieldPosition, s.fieldBackground, &fieldFont, s.fieldFontSize, s.fieldFontColour, s.fieldTextJustify, s.fieldTextRect, 1.0f);
}

ValueReadoutSettings makeFaderReadoutSettings (const SliderSkinSettings& s)
{
    ValueReadoutSettings field;
    field.backgroundImage = s.fieldBackground;
    // The readout takes its size from its picture: a 40 by 16 image at (5, 60) gives 5, 60, 40,
    // 16, and a null image gives an empty rectangle.
    field.bounds = { s.fieldPosition.x, s.fieldPosition.y, s.fieldBackground.getWidth(), s.fieldBackground.getHeight() };
    field.font = fontOf (s.fieldTypeface);
    field.fontSize = s.fieldFontSize;
    field.textColour = s.fieldFontColour;
    field.justification = s.fieldTextJustify;
    field.textRect = s.fieldTextRect;
    return field;
}

std::unique_ptr<juce::ToggleButton> makeSkinnedToggle (const ToggleSkinProperties& s, juce::Colour textWhenAbsent)
{
    if (! s.valid)
        return {};
    auto toggle = std::make_unique<juce::ToggleButton> (s.text);
    toggle->setName (s.name);
    toggle->setTooltip (s.tooltip);
    toggle->setColour (juce::TextEditor::focusedOutlineColourId, s.focusedOutlineColour);
    toggle->setColour (juce::TextButton::buttonColourId, s.buttonColour);
    const auto text = s.textColour.value_or (textWhenAbsent);
    // An id left out here would keep the look-and-feel's colour and stand apart from the caption.
    for (auto id : { juce::ToggleButton::textColourId, juce::ToggleButton::tickColourId, juce::ToggleButton::tickDisabledColourId })
        toggle->setColour (id, text);
    toggle->setBounds (s.bounds);
    return toggle;
}

std::unique_ptr<juce::TextEditor> makeSkinnedTextBox (const TextBoxSkinProperties& s)
{
    if (! s.valid)
        return {};
    auto box = std::make_unique<juce::TextEditor> (s.name);
    box->setBounds (s.bounds);
    const std::pair<const std::optional<juce::Colour>&, int> colours[] = {
        { s.backgroundColour, juce::TextEditor::backgroundColourId },
        { s.textColour, juce::TextEditor::textColourId },
        { s.outlineColour, juce::TextEditor::outlineColourId },
    };
    for (const auto& [colour, id] : colours)
        if (colour.has_value())
            box->setColour (id, *colour);
    // A text editor keeps a colour with each stretch of text, which setColour does not change, so
    // the text is recoloured as well.
    if (s.textColour.has_value())
        box->applyColourToAllText (*s.textColour);
    return box;
}
