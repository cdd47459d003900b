#pragma once

#include "widgets/skin/PanelSkinRecords.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** How the rows of the metadata editor look, from the skin's "Definition"
    elements: the two tick boxes and the field label and value control. Only
    x, width and height of each rectangle are used; the row gives y. */
struct MetaRowLook
{
    ToggleSkinProperties fileToggle, cabToggle;
    PlainLabelSkinProperties label, value;
};

/** One row of the metadata editor: a metadata field's label and its value,
    typed or chosen from the row's values, and in the name generator the
    "File" and "Cab" tick boxes that put the value into the generated names.
    The editor owns its rows and adds their widgets to itself.
    Message thread only. */
class MetaCtrlRow
{
public:
    /** The id a row carries when its element names none it may take. */
    static constexpr int noMetaId = -1;
    static constexpr int iterationId = 17;

    /** Takes the row from its skin record; the editor builds the widgets. The
        iteration row carries iterationId; a field row takes a metadata id
        (0 to 16) and any other number matches no field. */
    MetaCtrlRow (const MetaRowSkinProperties& row, bool isIteration);

    /** Makes the row's widgets, with tick boxes when withToggles, and adds them
        to the editor, which listens to them. */
    void build (juce::Component& editor, const MetaRowLook& look, bool withToggles, juce::Button::Listener* buttons, juce::Label::Listener* labels, juce::ComboBox::Listener* combos);

    int getMetaId() const { return metaId; }
    const juce::String& getName() const { return name; }
    const juce::String& getPreFix() const { return preFix; }
    bool hasToggles() const { return fileToggle != nullptr && cabToggle != nullptr; }

    /** The value label's text, else the combo box's. */
    juce::String getValue() const;
    /** A label takes the text; a combo box the text trimmed, or its first value when that is empty. */
    void setValue (const juce::String& text, juce::NotificationType notification);

    juce::ToggleButton* getFileToggle() const { return fileToggle.get(); }
    juce::ToggleButton* getCabToggle() const { return cabToggle.get(); }
    juce::ComboBox* getValueCombo() const { return valueCombo.get(); }
    juce::Component* getValueControl() const;

    bool getDefaultCheckFile() const { return defaultCheckFile; }
    bool getDefaultCheckCab() const { return defaultCheckCab; }

private:
    std::unique_ptr<juce::ToggleButton> makeToggle (const ToggleSkinProperties& look, juce::Button::Listener* listener) const;

    int metaId = 0;
    juce::String name, preFix;
    juce::StringArray availableValues;
    bool defaultCheckFile = false, defaultCheckCab = false;
    int y = 0;

    std::unique_ptr<juce::ToggleButton> fileToggle, cabToggle;
    std::unique_ptr<juce::Label> fieldLabel, valueLabel;
    std::unique_ptr<juce::ComboBox> valueCombo;

    JUCE_DECLARE_NON_COPYABLE (MetaCtrlRow)
};
