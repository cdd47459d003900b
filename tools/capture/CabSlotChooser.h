#pragma once

#include "device/protocol/DeviceRecords.h"
#include "widgets/skin/SkinTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class SkinManager;
class ZEBDrawableButton;
class ZEBLabelComponent;
class ZEBSpinControl;

/** The slot code under which the unit stores a capture in user cab slot
    `slot` (counted from 0). The third-generation units address their user
    cabs from 0x800: the floor unit in two banks of 1024 (the second from
    0xC00), the compact unit in one bank, where a slot of 1024 or more would
    wrap to 0x000, which is scratch pad 1 (the chooser never offers it).
    Older units take the slot itself. */
juce::uint16 getUserCabSlotCode (int model, int slot);

/** How many user cab slots the chooser offers a unit that reports `reported`:
    the compact unit's one bank ends at 1024. */
int getOfferedUserCabSlotCount (int model, int reported);

/**
    The user-cab chooser of IR capture: a small window, built from the skin
    section "IRCaptureModalCabSlotSelectSkin", that shows the captured IR's
    name and asks for the user cab slot to write it to (one bank "User", or
    on the floor unit the banks "User 1" and "User 2", each with a spin
    control). Send checks the typed number against the unit's slots and keeps
    the window open with "Please enter a valid user cab slot number." when it
    is out of range; it is never silently clamped.

    chooseUserCabSlot shows the content in an asynchronous modal window
    titled "Tavrin 3" and calls the outcome once, when the window closes:
    resultSend with the chosen slot (from 0), resultCancel from Cancel,
    resultClosed from Escape or the window's close button (slot -1 for both).
    The content stays this object's; the window deletes itself.

    Message thread only.
*/
class CabSlotChooser : private juce::Button::Listener,
                       private juce::ChangeListener
{
public:
    static constexpr int resultClosed = 0;
    static constexpr int resultCancel = 1;
    static constexpr int resultSend = 3;
    static constexpr const char* sectionName = "IRCaptureModalCabSlotSelectSkin";
    static constexpr const char* windowTitle = "Tavrin 3";
    static constexpr const char* invalidSlotText = "Please enter a valid user cab slot number.";

    using Outcome = std::function<void (int result, int chosenSlot)>;

    explicit CabSlotChooser (const SkinManager* skinManager);
    ~CabSlotChooser() override;

    /** Offers the user cab slots of the described unit, shows the name and
        opens the window centred on centreAround (the screen when null). */
    void chooseUserCabSlot (const DeviceInfo& device, const SystemInfo* system, const juce::String& name, juce::Component* centreAround, Outcome onEnd);

    /** Send: the number of the chosen bank's slot, counted across banks, or
        the warning when it is not one of the unit's slots. True when the
        window was ended with resultSend. */
    bool validateCabSlot();

    /** The user cab slots offered, across both banks where the unit has two. */
    int getSlotCount() const noexcept { return slotCount; }

    /** The skin's elements of the chooser, checked against the program's skin by a test. */
    static const SkinTable<CabSlotChooser>& skinTable();

private:
    struct Content : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (background); }
        juce::Colour background;
    };

    struct Bank
    {
        std::unique_ptr<juce::ToggleButton> toggle;
        std::unique_ptr<ZEBSpinControl> spin;
        int lastValue = 0;
    };

    void joinBanks (juce::ToggleButton& toggle, bool on);
    void addSpin (std::unique_ptr<ZEBSpinControl>& spin, const SkinManager& skin, const juce::XmlElement& widget);
    void setUpBanks (int model);
    int typedNumber() const;
    void endWindow (int result);
    static void deliver (const std::weak_ptr<CabSlotChooser*>& self, const Outcome& onEnd, int result);

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    Content content;
    std::unique_ptr<ZEBLabelComponent> nameLabel, infoLabel, warningLabel, footerLabel;
    std::unique_ptr<ZEBDrawableButton> sendButton, cancelButton;
    std::array<Bank, 2> banks;
    int slotCount = 0;
    int chosenSlot = -1;
    juce::Component::SafePointer<juce::DialogWindow> window;
    std::shared_ptr<CabSlotChooser*> lifeToken = std::make_shared<CabSlotChooser*> (this);

    JUCE_DECLARE_NON_COPYABLE (CabSlotChooser)
};
