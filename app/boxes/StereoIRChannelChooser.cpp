#include "app/boxes/StereoIRChannelChooser.h"

StereoIRChannelChooser::StereoIRChannelChooser (const juce::String& irName, const juce::StringArray& itemTexts, int selectedId)
{
    name.setText (irName, juce::dontSendNotification);
    name.setTooltip (irName);
    name.setMinimumHorizontalScale (1.0f);
    name.setBounds (0, 0, nameWidth, lineHeight);
    useMessageFont();
    addAndMakeVisible (name);

    chooser.addItemList (itemTexts, 1);
    chooser.setSelectedId (selectedId, juce::dontSendNotification);
    chooser.setJustificationType (juce::Justification::centredLeft);
    chooser.setBounds (nameWidth, 0, chooserWidth, lineHeight);
    addAndMakeVisible (chooser);

    setSize (nameWidth + chooserWidth, lineHeight);
}

void StereoIRChannelChooser::lookAndFeelChanged()
{
    useMessageFont();
}

// The notice's own message face, which draws a name in Japanese, Chinese or
// Korean as the message above it does, where the framework's face shows boxes.
void StereoIRChannelChooser::useMessageFont()
{
    name.setFont (getLookAndFeel().getAlertWindowMessageFont().withHeight (nameFontHeight));
}
