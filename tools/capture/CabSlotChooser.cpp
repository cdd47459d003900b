#include "tools/capture/CabSlotChooser.h"

#include "app/boxes/AlertBoxes.h"
#include "app/ground/DialogLaunch.h"
#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "device/transactions/V3CabBanks.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBSpinControl.h"
#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinnedControls.h"

namespace
{
constexpr int radioGroup = 1;
} // namespace

juce::uint16 getUserCabSlotCode (int model, int slot)
{
    using namespace V3CabBanks;
    const auto inBank = slot & (addressesPerBank - 1);
    const auto& capabilities = getDeviceCapabilities (model);
    if (! capabilities.thirdGeneration)
        return (juce::uint16) slot;
    if (slot < addressesPerBank)
        return (juce::uint16) addressOf (firstUserBank, inBank);
    return (juce::uint16) (capabilities.userCabBanks > 1 ? addressOf (firstUserBank + 1, inBank) : inBank);
}

int getOfferedUserCabSlotCount (int model, int reported)
{
    const auto offered = getDeviceCapabilities (model).offeredUserCabSlots;
    return offered > 0 ? juce::jmin (reported, offered) : reported;
}

CabSlotChooser::CabSlotChooser (const SkinManager* skin) : skinManager (skin)
{
    loadSkin();
}

CabSlotChooser::~CabSlotChooser()
{
    lifeToken.reset();
    if (window != nullptr)
    {
        window->exitModalState (resultClosed);
        window->clearContentComponent();
    }
    for (auto& bank : banks)
        if (bank.spin != nullptr)
            bank.spin->removeChangeListener (this);
}

// Skin -------------------------------------------------------------------------

void CabSlotChooser::loadSkin()
{
    if (skinManager == nullptr || ! skinManager->isLoaded())
        return;
    if (auto* section = skinManager->getSection (sectionName))
        for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
            readWidget (*widget);
}

void CabSlotChooser::readWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");
    const auto makeLabel = [&] (std::unique_ptr<ZEBLabelComponent>& label, const juce::String& text)
    {
        label = skinManager->createLabel (&widget, name);
        label->setMinimumHorizontalScale (1.0f);
        label->setText (text, juce::dontSendNotification);
        // The label's own background stands over the colours that follow the mouse.
        if (const auto look = readLabelSkinProperties (skinManager, &widget); look.hasBackgroundColour)
            label->setColour (juce::Label::backgroundColourId, look.backgroundColour);
        content.addAndMakeVisible (*label);
    };

    if (name == "CabSlotSelectComponent")
    {
        content.setName (name);
        const auto box = skinManager->readPanelBox (widget);
        content.setSize (box.bounds.getWidth(), box.bounds.getHeight());
        content.background = box.backgroundColour.value_or (juce::Colours::lightgrey);
    }
    else if (name == "SendButton" || name == "CancelButton")
    {
        auto& button = name == "SendButton" ? sendButton : cancelButton;
        button = skinManager->createDrawableButton (&widget, name, this);
        button->setDisplayText (name == "SendButton" ? "Send" : "Cancel");
        content.addAndMakeVisible (*button);
    }
    else if (name == "nameLabel")
        makeLabel (nameLabel, "Name label");
    else if (name == "infoLabel" || name == "overwriteWarningLabel")
        makeLabel (name == "infoLabel" ? infoLabel : warningLabel, widget.getStringAttribute ("text"));
    else if (name == "footerLabel")
        makeLabel (footerLabel, {});
    else if (name == "spinControlToggle1" || name == "spinControlToggle2")
    {
        const auto first = name == "spinControlToggle1";
        banks[first ? 0 : 1].toggle = makeToggle (widget, first);
    }
    else if (name == "spinControl1" || name == "spinControl2")
    {
        auto& spin = banks[name == "spinControl1" ? 0 : 1].spin;
        spin = skinManager->createSpinControl (&widget);
        spin->setName (name);
        spin->setControlsEnabled (true);
        spin->setClampsTypedText (false);
        spin->addChangeListener (this);
        content.addAndMakeVisible (*spin);
    }
}

std::unique_ptr<juce::ToggleButton> CabSlotChooser::makeToggle (const juce::XmlElement& widget, bool on)
{
    auto toggle = makeSkinnedToggle (skinManager->readToggleProperties (widget), juce::Colours::black);
    toggle->setRadioGroupId (radioGroup);
    toggle->setToggleState (on, juce::dontSendNotification);
    content.addAndMakeVisible (*toggle);
    return toggle;
}

// Choosing ---------------------------------------------------------------------

void CabSlotChooser::chooseUserCabSlot (const DeviceInfo& device, const SystemInfo* system, const juce::String& name, juce::Component* centreAround, Outcome onEnd)
{
    const int model = device.modelByte;
    slotCount = getOfferedUserCabSlotCount (model, getUserCabSlotCount (device, system));
    chosenSlot = -1;
    setUpBanks (model);
    if (nameLabel != nullptr)
        nameLabel->setText (name, juce::dontSendNotification);

    juce::DialogWindow::LaunchOptions options;
    setToolWindowOptions (options, windowTitle, content, centreAround);
    window = launchDialogAsync (options);
    // The window may outlive this object; its outcome then reaches no one.
    std::weak_ptr<CabSlotChooser*> self = lifeToken;
    juce::ModalComponentManager::getInstance()->attachCallback (window.getComponent(), juce::ModalCallbackFunction::create ([self, onEnd] (int result)
                                                                                                                            { deliver (self, onEnd, result); }));
}

void CabSlotChooser::deliver (const std::weak_ptr<CabSlotChooser*>& self, const Outcome& onEnd, int result)
{
    const auto alive = self.lock();
    if (alive == nullptr || onEnd == nullptr)
        return;
    onEnd (result, result == resultSend ? (*alive)->chosenSlot : -1);
}

// The floor unit splits its slots into two banks, each offering half; any
// other unit has one bank with all of them.
void CabSlotChooser::setUpBanks (int model)
{
    auto& [first, second] = banks;
    if (first.toggle == nullptr || first.spin == nullptr || second.toggle == nullptr || second.spin == nullptr)
        return;

    const bool twoBanks = getDeviceCapabilities (model).userCabBanks == 2;
    first.toggle->setButtonText (twoBanks ? "User 1" : "User");
    first.toggle->setToggleState (true, juce::sendNotification);
    first.spin->setRange (1, twoBanks ? slotCount / 2 : slotCount);
    second.spin->setRange (1, slotCount / 2);

    second.toggle->setVisible (twoBanks);
    second.toggle->setEnabled (twoBanks);
    second.spin->setVisible (twoBanks);
    second.spin->setControlsEnabled (twoBanks);
    for (auto& bank : banks)
        bank.lastValue = bank.spin->getValue();
}

// The number counts on from the first bank's last slot into the second.
int CabSlotChooser::typedNumber() const
{
    const auto& [first, second] = banks;
    if (first.spin == nullptr || second.spin == nullptr)
        return 0;
    if (second.toggle != nullptr && second.toggle->getToggleState())
        return second.spin->getValue() + slotCount / 2;
    return first.spin->getValue();
}

bool CabSlotChooser::validateCabSlot()
{
    const auto number = typedNumber();
    if (number < 1 || number > slotCount)
    {
        showErrorAlert (invalidSlotText);
        return false;
    }
    chosenSlot = number - 1;
    endWindow (resultSend);
    return true;
}

void CabSlotChooser::endWindow (int result)
{
    if (window != nullptr)
        window->exitModalState (result);
}

// Events -----------------------------------------------------------------------

void CabSlotChooser::buttonClicked (juce::Button* button)
{
    if (button == sendButton.get())
        validateCabSlot();
    else if (button == cancelButton.get())
        endWindow (resultCancel);
}

// A spin control the user steps, types into or focuses picks its bank. It
// also reports losing focus, which must not take the choice back from the
// bank the user clicked meanwhile.
void CabSlotChooser::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (auto& bank : banks)
    {
        if (bank.spin.get() != source || bank.toggle == nullptr)
            continue;
        const auto value = bank.spin->getValue();
        const bool changed = value != bank.lastValue;
        bank.lastValue = value;
        if (changed || bank.spin->getEditor().hasKeyboardFocus (false))
            bank.toggle->setToggleState (true, juce::sendNotification);
    }
}
