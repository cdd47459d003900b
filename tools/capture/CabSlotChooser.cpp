/*
 * Asks in a modal window for the user cab slot to write, and hands the outcome to a callback.
 * chooseUserCabSlot() works out the slot count, sets up one or two banks from it and launches the
 * window without waiting. The buttons end the window with a result code, and deliver() passes that
 * on with the chosen slot. Numbers on screen count from one, chosenSlot from zero, with -1 for
 * none. A shared token tells the callback whether the chooser still exists.
 */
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

namespace
{
// Must not be zero, which JUCE takes as belonging to no group.
constexpr int radioGroup = 1;
} // namespace

// Outside the third generation the slot number is its own code. Otherwise it becomes a bank and an
// address: slot 3 is address 3 of firstUserBank, and with two user banks slot addressesPerBank + 3
// is address 3 of the next.
juce::uint16 getUserCabSlotCode (int model, int slot)
{
    using namespace V3CabBanks;
    // The mask gives the remainder only while addressesPerBank is a power of two.
    const auto inBank = slot & (addressesPerBank - 1);
    const auto& capabilities = getDeviceCapabilities (model);
    if (! capabilities.thirdGeneration)
        return (juce::uint16) slot;
    if (slot < addressesPerBank)
        return (juce::uint16) addressOf (firstUserBank, inBank);
    return (juce::uint16) (capabilities.userCabBanks > 1 ? addressOf (firstUserBank + 1, inBank) : inBank);
}

// An offered count of 0 sets no limit, so the reported count stands; otherwise the smaller wins,
// as with 2000 reported and 1000 offered, which gives 1000.
int getOfferedUserCabSlotCount (int model, int reported)
{
    const auto offered = getDeviceCapabilities (model).offeredUserCabSlots;
    return offered > 0 ? juce::jmin (reported, offered) : reported;
}

CabSlotChooser::CabSlotChooser (const SkinManager* skinManager)
{
    bindSkin (*this, content, skinManager, skinTable());
}

CabSlotChooser::~CabSlotChooser()
{
    // Goes first, so that the callback of a window closed below finds no chooser and reports
    // nothing.
    lifeToken.reset();
    if (window != nullptr)
    {
        window->exitModalState (resultClosed);
        // The content is a member of this object, so the window has to let go of it before it is
        // destroyed.
        window->clearContentComponent();
    }
    for (auto& bank : banks)
        if (bank.spin != nullptr)
            bank.spin->removeChangeListener (this);
}

// Skin -------------------------------------------------------------------------

const SkinTable<CabSlotChooser>& CabSlotChooser::skinTable()
{
    using D = CabSlotChooser;
    using K = SkinKind;
    using Toggle = std::unique_ptr<juce::ToggleButton>;
    // Built once and shared by all choosers, which is why the entries reach members through the
    // reference they are given and capture nothing.
    static const SkinTable<D> table {
        sectionName,
        {
            { "CabSlotSelectComponent", K::record, {}, nullptr, [] (D& d, auto& s, auto& e)
              {
                  const auto box = s.readPanelBox (e);
                  d.content.setName ("CabSlotSelectComponent");
                  d.content.setSize (box.bounds.getWidth(), box.bounds.getHeight());
                  d.content.background = box.backgroundColour.value_or (juce::Colours::lightgrey);
              } },
            { "SendButton", K::unheardButton, &D::sendButton, "Send", [] (D& d, auto&, auto&)
              { d.sendButton->addListener (&d); } },
            { "CancelButton", K::unheardButton, &D::cancelButton, "Cancel", [] (D& d, auto&, auto&)
              { d.cancelButton->addListener (&d); } },
            { "nameLabel", K::label, &D::nameLabel, "Name label" },
            { "infoLabel", K::label, &D::infoLabel },
            { "overwriteWarningLabel", K::label, &D::warningLabel },
            { "footerLabel", K::label, &D::footerLabel, "" },
            { "spinControlToggle1", K::checkBox, [] (D& d) -> Toggle&
              { return d.banks[0].toggle; },
              nullptr,
              [] (D& d, auto&, auto&)
              { d.joinBanks (*d.banks[0].toggle, true); } },
            { "spinControlToggle2", K::checkBox, [] (D& d) -> Toggle&
              { return d.banks[1].toggle; },
              nullptr,
              [] (D& d, auto&, auto&)
              { d.joinBanks (*d.banks[1].toggle, false); } },
            { "spinControl1", K::record, {}, nullptr, [] (D& d, auto& s, auto& e)
              { d.addSpin (d.banks[0].spin, s, e); } },
            { "spinControl2", K::record, {}, nullptr, [] (D& d, auto& s, auto& e)
              { d.addSpin (d.banks[1].spin, s, e); } },
        },
    };
    return table;
}

void CabSlotChooser::joinBanks (juce::ToggleButton& toggle, bool on)
{
    toggle.setRadioGroupId (radioGroup);
    // Silent, because this only sets the starting state while the skin is still being read.
    toggle.setToggleState (on, juce::dontSendNotification);
}

void CabSlotChooser::addSpin (std::unique_ptr<ZEBSpinControl>& spin, const SkinManager& skin, const juce::XmlElement& widget)
{
    spin = skin.createSpinControl (&widget);
    spin->setName (widget.getStringAttribute ("name"));
    spin->setControlsEnabled (true);
    // A typed number outside the range is kept as typed, so validateCabSlot() can refuse it with a
    // message instead of a different slot being taken unnoticed.
    spin->setClampsTypedText (false);
    spin->addChangeListener (this);
    content.addAndMakeVisible (*spin);
}

// Choosing ---------------------------------------------------------------------

void CabSlotChooser::chooseUserCabSlot (const DeviceInfo& device, const SystemInfo* system, const juce::String& name, juce::Component* centreAround, Outcome onEnd)
{
    const int model = device.modelByte;
    // Must be set before setUpBanks(), which derives the spin ranges from it.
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

// Static because the chooser may be gone when the window ends. Every result code is passed on, but
// a slot goes only with resultSend; the others get -1.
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
    // A skin may lack any of these widgets; then the banks are left as they are.
    if (first.toggle == nullptr || first.spin == nullptr || second.toggle == nullptr || second.spin == nullptr)
        return;

    const bool twoBanks = getDeviceCapabilities (model).userCabBanks == 2;
    first.toggle->setButtonText (twoBanks ? "User 1" : "User");
    // Switching the first bank on switches the second off through the radio group, so a choice
    // left from an earlier showing cannot make typedNumber() read a hidden spin control.
    first.toggle->setToggleState (true, juce::sendNotification);
    // With 2048 slots, two banks run from 1 to 1024 each, while a single bank runs from 1 to 2048.
    first.spin->setRange (1, twoBanks ? slotCount / 2 : slotCount);
    second.spin->setRange (1, slotCount / 2);

    second.toggle->setVisible (twoBanks);
    second.toggle->setEnabled (twoBanks);
    second.spin->setVisible (twoBanks);
    second.spin->setControlsEnabled (twoBanks);
    // Read after the ranges are set, since these values are what changeListenerCallback() compares
    // with to tell a real change from a focus report.
    for (auto& bank : banks)
        bank.lastValue = bank.spin->getValue();
}

// The number counts on from the first bank's last slot into the second.
int CabSlotChooser::typedNumber() const
{
    const auto& [first, second] = banks;
    // 0 lies below the first valid number, so validateCabSlot() refuses it.
    if (first.spin == nullptr || second.spin == nullptr)
        return 0;
    // With 2048 slots, 5 in the second bank gives 5 + 1024 = 1029, which is stored as slot 1028.
    if (second.toggle != nullptr && second.toggle->getToggleState())
        return second.spin->getValue() + slotCount / 2;
    return first.spin->getValue();
}

// On a bad number the window stays open for another try, and chosenSlot is not touched.
bool CabSlotChooser::validateCabSlot()
{
    const auto number = typedNumber();
    if (number < 1 || number > slotCount)
    {
        showErrorAlert (invalidSlotText);
        return false;
    }
    // Stored before the window ends, because deliver() reads it from there.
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
        // A step from 7 to 8 selects the bank even without focus. A report with the value still 7
        // and the editor no longer focused leaves the toggles alone.
        if (changed || bank.spin->getEditor().hasKeyboardFocus (false))
            bank.toggle->setToggleState (true, juce::sendNotification);
    }
}
