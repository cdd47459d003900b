#include "app/shell/AudioSettingsContent.h"

namespace
{
// The selector's rows: 24 high, their boxes from 35 % of the width over 60 %
// of it, and one empty row under the last.
constexpr int rowHeight = 24;
constexpr float boxesStart = 0.35f, boxesWidth = 0.6f;
} // namespace

AudioSettingsContent::AudioSettingsContent (juce::AudioDeviceManager& deviceManager)
    : manager (deviceManager),
      selector (deviceManager, 0, 2, 0, 2, false, false, false, false)
{
    note.setName ("noDeviceNote");
    note.setText (noDeviceText, juce::dontSendNotification);
    addChildComponent (note);
    selector.setSize (width, 400);
    addAndMakeVisible (selector);
    showCurrentDeviceType();
    manager.addChangeListener (this);
    update();
}

AudioSettingsContent::~AudioSettingsContent()
{
    manager.removeChangeListener (this);
}

// Before a device has opened the manager names no type, and its selector would
// leave its type box empty while it shows the settings of the type the manager
// falls back to: the box names that type.
void AudioSettingsContent::showCurrentDeviceType()
{
    auto* type = manager.getCurrentDeviceTypeObject();
    if (type == nullptr || manager.getCurrentAudioDeviceType().isNotEmpty())
        return;
    for (auto* child : selector.getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            for (int i = 0; i < box->getNumItems(); ++i)
                if (box->getItemText (i) == type->getTypeName())
                    return box->setSelectedItemIndex (i, juce::dontSendNotification);
}

void AudioSettingsContent::update()
{
    auto* type = manager.getCurrentDeviceTypeObject();
    note.setVisible (type != nullptr && type->getDeviceNames (false).isEmpty() && type->getDeviceNames (true).isEmpty());
    childBoundsChanged (&selector);
}

void AudioSettingsContent::childBoundsChanged (juce::Component* child)
{
    if (child != &selector)
        return;
    // The note takes the selector's empty last row, under the boxes.
    const auto rowsEnd = selector.getHeight() - rowHeight;
    note.setBounds (juce::roundToInt (width * boxesStart), rowsEnd, juce::roundToInt (width * boxesWidth), rowHeight);
    setSize (width, note.isVisible() ? note.getBottom() + rowHeight / 2 : selector.getHeight());
}
