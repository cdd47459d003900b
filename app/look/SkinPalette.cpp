/*
 * Reads the palette from a skin section and hands it to a look-and-feel. The colours are copied
 * into the look, so a later read shows in the widgets only after applyTo has run again. Several
 * framework ids share one palette colour, which keeps boxes, lists and meters alike.
 */
#include "app/look/SkinPalette.h"

#include "widgets/skin/SkinValues.h"

// Each colour is looked up by its attribute name, with the field's present value as the fallback.
// A second read therefore starts from what the first one left, not from the built-in values.
void SkinPalette::read (const juce::XmlElement& section)
{
    // The pointers lead to this object's own fields, so the loop below writes straight into them.
    // A new colour needs a field and a line here, and one in applyTo if a framework widget is to
    // take it.
    const std::pair<const char*, juce::Colour*> tokens[] = {
        { "panel", &panel },
        { "well", &well },
        { "divider", &divider },
        { "control", &control },
        { "controlBorder", &controlBorder },
        { "controlBorderOver", &controlBorderOver },
        { "text", &text },
        { "textDim", &textDim },
        { "textFaint", &textFaint },
        { "accent", &accent },
        { "accentDim", &accentDim },
        { "focus", &focus },
    };
    for (auto [name, colour] : tokens)
        *colour = getSkinColour (section, name, *colour);
}

void SkinPalette::applyTo (juce::LookAndFeel& look) const
{
    // Black at 40 % (0x66 is 102 of 255), fixed here and not open to the skin.
    const juce::Colour shadow (0x66000000);
    // The fields controlBorderOver and focus are given to no id here, so changing them leaves the
    // framework's widgets as they are.
    const std::pair<int, juce::Colour> colours[] = {
        { juce::ResizableWindow::backgroundColourId, panel },
        { juce::DocumentWindow::textColourId, text },
        { juce::Label::textColourId, text },
        // A label's editor takes these; without them it writes black on the well.
        { juce::Label::textWhenEditingColourId, text },
        { juce::Label::backgroundWhenEditingColourId, well },
        { juce::GroupComponent::outlineColourId, divider },
        { juce::GroupComponent::textColourId, textDim },

        { juce::TextEditor::backgroundColourId, well },
        { juce::TextEditor::textColourId, text },
        // Selected text: the selection is a dark amber under light text, which
        // still reads where a box without the focus shows it at half strength.
        { juce::TextEditor::highlightedTextColourId, text },
        { juce::TextEditor::outlineColourId, divider },
        { juce::TextEditor::focusedOutlineColourId, accentDim },
        { juce::TextEditor::shadowColourId, shadow },
        { juce::CaretComponent::caretColourId, text },

        { juce::ComboBox::backgroundColourId, control },
        { juce::ComboBox::textColourId, text },
        { juce::ComboBox::focusedOutlineColourId, accentDim },

        { juce::ToggleButton::textColourId, text },
        { juce::ToggleButton::tickColourId, accent },
        { juce::ToggleButton::tickDisabledColourId, textFaint },
        { juce::DrawableButton::textColourId, text },
        { juce::DrawableButton::textColourOnId, accent },

        { juce::ListBox::backgroundColourId, well },
        { juce::ListBox::outlineColourId, divider },
        { juce::ListBox::textColourId, text },
        { juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack },
        { juce::ScrollBar::thumbColourId, controlBorder },
        { juce::ScrollBar::trackColourId, well },

        { juce::ProgressBar::backgroundColourId, well },
        { juce::ProgressBar::foregroundColourId, accent },
        { juce::BubbleComponent::backgroundColourId, panel },
        { juce::BubbleComponent::outlineColourId, divider },
    };
    // Ids outside the list keep the colour the look already has.
    for (auto [id, colour] : colours)
        look.setColour (id, colour);
}
