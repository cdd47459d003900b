#include "app/boxes/LumaspanDialog.h"

#include "app/boxes/ModalInfoBox.h"
#include "widgets/skin/SkinManager.h"

LumaspanDialog::LumaspanDialog (SkinManager* manager)
    : skinManager (manager)
{
    loadSkin();
    modalResult = runInfoBox (*this, title);
}

LumaspanDialog::~LumaspanDialog() = default;

juce::String LumaspanDialog::getInfoText()
{
    // The symbol face draws the Lumaspan mark at this code point.
    constexpr juce::juce_wchar lumaspanMark = 209;
    return "Lumaspan" + juce::String::charToString (lumaspanMark)
           + " is Quarvel Audio Systems' proprietary technique to enhance the spectral resolution of an Impulse "
             "Response without adding excessive CPU burden and any additional latency.";
}

void LumaspanDialog::loadSkin()
{
    auto* section = findLoadedSection (skinManager, "LumaspanInfoSkin");
    if (section == nullptr)
        return;

    const auto box = skinManager->readPanelBox (*section);
    setSize (box.bounds.getWidth(), box.bounds.getHeight());
    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "OkayButton")
        {
            okButton = skinManager->createPaintedButton (widget, true);
            okButton->setName (name);
            okButton->addChangeListener (this);
            addAndMakeVisible (*okButton);
        }
        else if (name == "LumaspanInfoLabel")
        {
            infoLabel = skinManager->createMultiLineLabel (widget, name, getInfoText());
            // Focused, the text would keep Escape from closing the box.
            infoLabel->setWantsKeyboardFocus (false);
            addAndMakeVisible (*infoLabel);
        }
    }
}

void LumaspanDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The button also reports taking the focus, which any click in the box gives it.
    if (okButton != nullptr && source == okButton.get() && okButton->getEventCode() == ZEBEffectParam::clicked)
        closeInfoBox (*this);
}
