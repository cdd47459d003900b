/*
 * Makes the controls of one metadata row and gives them a common way to read and set the value.
 * The constructor only takes over the skin's data; build must run before a value can be held, and
 * it creates either a free text label or a combo box, depending on whether the skin lists values.
 * The row owns its controls, while the editor component passed in merely displays them.
 */
#include "tools/capture/MetaCtrlRow.h"

namespace
{
// One look serves all rows, so its rectangles give left edge and size, and each row puts in its
// own height.
juce::Rectangle<int> atRow (juce::Rectangle<int> rect, int y)
{
    return rect.withY (y);
}

void applyFieldColours (juce::Label& label, const PlainLabelSkinProperties& look)
{
    label.setColour (juce::Label::backgroundColourId, look.background);
    label.setColour (juce::Label::textColourId, look.textColour);
    label.setColour (juce::Label::outlineColourId, look.outline);
    label.setColour (juce::Label::outlineWhenEditingColourId, look.outlineWhenEditing);
    // A Label hands its explicitly set colours to the text editor it opens, so this one takes
    // effect during editing.
    label.setColour (juce::TextEditor::focusedOutlineColourId, look.outlineWhenEditing);
    label.setFont (look.font);
}
} // namespace

MetaCtrlRow::MetaCtrlRow (const MetaRowSkinProperties& row, bool isIteration)
    : name (row.name), preFix (row.prefix), availableValues (row.availableValues)
{
    // An ordinary row may use ids from 0 up to, but not including, iterationId, which is reserved
    // for the iteration row. Any other id from the skin becomes noMetaId.
    metaId = isIteration ? iterationId : row.metaId;
    if (metaId < 0 || metaId > iterationId || (metaId == iterationId && ! isIteration))
        metaId = noMetaId;
    defaultCheckFile = row.checkFile;
    defaultCheckCab = row.checkCab;
    y = row.y;
}

std::unique_ptr<juce::ToggleButton> MetaCtrlRow::makeToggle (const ToggleSkinProperties& look, juce::Button::Listener* listener) const
{
    auto toggle = std::make_unique<juce::ToggleButton>();
    toggle->setColour (juce::TextEditor::focusedOutlineColourId, look.focusedOutlineColour);
    toggle->setColour (juce::TextButton::buttonColourId, look.buttonColour);
    toggle->setColour (juce::ToggleButton::tickColourId, look.buttonColour.contrasting (1.0f));
    toggle->setColour (juce::ToggleButton::tickDisabledColourId, look.buttonColour.contrasting (0.5f));
    // Keyboard focus stays with the value fields when the user tabs through the form.
    toggle->setWantsKeyboardFocus (false);
    // Boxes sit one pixel below the row's labels: a row at 40 puts them at 41.
    toggle->setBounds (atRow (look.bounds, y + 1));
    toggle->addListener (listener);
    return toggle;
}

void MetaCtrlRow::build (juce::Component& editor, const MetaRowLook& look, bool withToggles, juce::Button::Listener* buttons, juce::Label::Listener* labels, juce::ComboBox::Listener* combos)
{
    if (withToggles)
    {
        fileToggle = makeToggle (look.fileToggle, buttons);
        cabToggle = makeToggle (look.cabToggle, buttons);
        fileToggle->setName (name + " File");
        cabToggle->setName (name + " Cab");
        editor.addAndMakeVisible (*fileToggle);
        editor.addAndMakeVisible (*cabToggle);
    }

    fieldLabel = std::make_unique<juce::Label> (name, name);
    applyFieldColours (*fieldLabel, look.label);
    fieldLabel->setBounds (atRow (look.label.bounds, y));
    editor.addAndMakeVisible (*fieldLabel);

    if (availableValues.isEmpty())
    {
        valueLabel = std::make_unique<juce::Label> (name + " value");
        applyFieldColours (*valueLabel, look.value);
        // One click starts editing, and leaving the field keeps what was typed.
        valueLabel->setEditable (true, false, false);
        valueLabel->setBounds (atRow (look.value.bounds, y));
        valueLabel->addListener (labels);
        editor.addAndMakeVisible (*valueLabel);
        return;
    }

    valueCombo = std::make_unique<juce::ComboBox> (name + " value");
    valueCombo->setColour (juce::ComboBox::backgroundColourId, look.value.background);
    valueCombo->setColour (juce::ComboBox::textColourId, look.value.textColour);
    valueCombo->setColour (juce::ComboBox::outlineColourId, look.value.outline);
    valueCombo->setColour (juce::Label::outlineWhenEditingColourId, look.value.outlineWhenEditing);
    // "Other" never becomes an item; it makes the box editable instead. Item ids start at 1
    // because a ComboBox keeps 0 for no selection. For "A", "B", "Other" the list holds A as 1 and
    // B as 2, and other text can be typed.
    for (int i = 0; i < availableValues.size(); ++i)
        if (availableValues[i].equalsIgnoreCase ("Other"))
            valueCombo->setEditableText (true);
        else
            valueCombo->addItem (availableValues[i], i + 1);
    // The first value is set before the listener is added, so building a row reports no change.
    valueCombo->setText (availableValues[0], juce::dontSendNotification);
    valueCombo->setBounds (atRow (look.value.bounds, y));
    valueCombo->addListener (combos);
    editor.addAndMakeVisible (*valueCombo);
}

juce::String MetaCtrlRow::getValue() const
{
    if (valueLabel != nullptr)
        return valueLabel->getText();
    return valueCombo != nullptr ? valueCombo->getText() : juce::String();
}

// A label takes the text as it is. A combo box gets it trimmed, and blank text selects the first
// value, so " B " becomes "B" and "" becomes the row's default.
void MetaCtrlRow::setValue (const juce::String& text, juce::NotificationType notification)
{
    if (valueLabel != nullptr)
        valueLabel->setText (text, notification);
    else if (valueCombo != nullptr)
    {
        const auto trimmed = text.trim();
        valueCombo->setText (trimmed.isEmpty() ? availableValues[0] : trimmed, notification);
    }
}

// Null until build has run.
juce::Component* MetaCtrlRow::getValueControl() const
{
    if (valueLabel != nullptr)
        return valueLabel.get();
    return valueCombo.get();
}
