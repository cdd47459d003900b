#include "app/boxes/StereoIRChannelChooser.h"

StereoIRChannelChooser::StereoIRChannelChooser (const juce::String& irName, const juce::StringArray& itemTexts, int selectedId)
{
    name.setText (irName, juce::dontSendNotification);
    name.setTooltip (irName);
    name.setMinimumHorizontalScale (1.0f);
    name.setBounds (0, 0, nameWidth, lineHeight);
    addAndMakeVisible (name);

    chooser.addItemList (itemTexts, 1);
    chooser.setSelectedId (selectedId, juce::dontSendNotification);
    chooser.setJustificationType (juce::Justification::centredLeft);
    chooser.setBounds (nameWidth, 0, chooserWidth, lineHeight);
    addAndMakeVisible (chooser);

    setSize (nameWidth + chooserWidth, lineHeight);
}
