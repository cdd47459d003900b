#include "tools/capture/CabSlotChooser.h"

#include "device/transactions/V3CabBanks.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/tools/ToolTestSupport.h"
#include "tests/widgets/CarriedFacesLook.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBSpinControl.h"

#include <gtest/gtest.h>

namespace
{
// A unit as its version and system information describe it; firmware 30
// reports its slot count rather than a fixed one.
struct Unit
{
    Unit (int model, int userSlots)
    {
        device.modelByte = (juce::uint8) model;
        device.majorVersion = 30;
        system.userCabSlots = (juce::uint16) userSlots;
    }
    DeviceInfo device;
    SystemInfo system;
};

struct ChooserRig
{
    struct Outcome
    {
        int calls = 0, result = -1, slot = -2;
    };

    void open (const Unit& unit, const juce::String& name = "Cab A")
    {
        chooser.chooseUserCabSlot (unit.device, &unit.system, name, nullptr, [outcome = outcome] (int result, int slot)
                                   {
            ++outcome->calls;
            outcome->result = result;
            outcome->slot = slot; });
        runMessagesUntil ([]
                          { return findShownDialogContent ("CabSlotSelectComponent") != nullptr; },
                          3000);
    }

    /** The chooser's content as its window shows it. */
    static juce::Component& content() { return *findShownDialogContent ("CabSlotSelectComponent"); }
    static juce::ToggleButton* toggle (int bank) { return findChildComponent<juce::ToggleButton> (content(), "spinControlToggle" + juce::String (bank + 1)); }
    static ZEBSpinControl* spinControl (int bank) { return findChildComponent<ZEBSpinControl> (content(), "spinControl" + juce::String (bank + 1)); }
    juce::DialogWindow* window()
    {
        auto* shown = findShownDialogContent ("CabSlotSelectComponent");
        return shown != nullptr ? shown->findParentComponentOfClass<juce::DialogWindow>() : nullptr;
    }

    /** Types the number into a bank's editor and leaves the editor, as a
        click elsewhere does. */
    void type (int bank, const juce::String& text)
    {
        auto& editor = spinControl (bank)->getEditor();
        editor.grabKeyboardFocus();
        editor.setText (text, true);
        findChildButton (content(), "CancelButton")->grabKeyboardFocus();
        settle();
    }

    void click (const juce::String& name)
    {
        findChildButton (content(), name)->triggerClick();
        settle();
    }

    bool ended()
    {
        return runMessagesUntil ([this]
                                 { return outcome->calls > 0; },
                                 3000);
    }

    static void settle()
    {
        runMessagesUntil ([]
                          { return false; },
                          100);
    }

    CarriedFacesLook look;
    ProgramSkin skin;
    CabSlotChooser chooser { &skin.skin };
    BoxAnswerer boxes;
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};
} // namespace

TEST (CabSlotChooser, SlotCodesFollowTheModelsBanks)
{
    const struct
    {
        int model, slot, code;
    } cases[] = {
        { 16, 0, 0x800 },
        { 16, 1023, 0xBFF },
        { 16, 1024, 0xC00 },
        { 16, 2047, 0xFFF },
        { 17, 1023, 0xBFF },
        { 17, 1024, 0x000 }, // the compact unit's code wraps; its chooser stops at 1024
        { 3, 99, 99 },
        { 7, 511, 511 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getUserCabSlotCode (c.model, c.slot), c.code) << c.model << " " << c.slot;
}

// A capture lands where the engine reads that user cab's name back from: the
// codes follow the banks named "User" in the third generation's bank table.
TEST (CabSlotChooser, SlotCodesAreTheUserBanksAddresses)
{
    for (const int model : { 16, 17 })
    {
        int userBanksBefore = 0;
        for (int bank = 0; bank < V3CabBanks::getNumBanks (model); ++bank)
        {
            if (! juce::String (V3CabBanks::getBank (model, bank)->name).startsWith ("User"))
                continue;
            for (const int slot : { 0, 1023 })
                EXPECT_EQ (getUserCabSlotCode (model, userBanksBefore * V3CabBanks::addressesPerBank + slot), V3CabBanks::addressOf (bank, slot)) << model << " bank " << bank;
            ++userBanksBefore;
        }
        EXPECT_EQ (userBanksBefore, model == 16 ? 2 : 1);
    }
}

// Each row types a number into a bank and presses Send: the window ends with
// the slot, or stays open with the warning, the number never brought into
// range behind the user's back.
TEST (CabSlotChooser, SendAcceptsOnlyTheUnitsSlots)
{
    const struct
    {
        int model, userSlots, bank;
        const char* typed;
        int slot; // -1: refused
    } cases[] = {
        { 16, 2048, 1, "1", 1024 },
        { 16, 2048, 0, "1024", 1023 },
        { 17, 2048, 0, "1024", 1023 },
        { 17, 2048, 0, "1025", -1 },
        { 3, 100, 0, "101", -1 },
        { 3, 100, 0, "100", 99 },
        { 3, 100, 0, "0", -1 },
        { 3, 100, 0, "", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.model) + " bank " + juce::String (c.bank) + " typed '" + c.typed + "'");
        ChooserRig rig;
        rig.open (Unit (c.model, c.userSlots));
        if (c.bank == 1)
            rig.click ("spinControlToggle2");
        rig.type (c.bank, c.typed);
        EXPECT_EQ (rig.spinControl (c.bank)->getEditor().getText(), c.typed);
        rig.click ("SendButton");

        if (c.slot >= 0)
        {
            ASSERT_TRUE (rig.ended());
            EXPECT_EQ (rig.outcome->result, CabSlotChooser::resultSend);
            EXPECT_EQ (rig.outcome->slot, c.slot);
            EXPECT_TRUE (rig.boxes.getBoxes().empty());
            continue;
        }
        EXPECT_TRUE (rig.boxes.waitForText (CabSlotChooser::invalidSlotText));
        ASSERT_NE (rig.window(), nullptr);
        EXPECT_TRUE (rig.window()->isCurrentlyModal());
        EXPECT_EQ (rig.outcome->calls, 0);
        rig.click ("CancelButton");
        ASSERT_TRUE (rig.ended());
        EXPECT_EQ (rig.outcome->result, CabSlotChooser::resultCancel);
        EXPECT_EQ (rig.outcome->slot, -1);
    }
}

TEST (CabSlotChooser, OffersOneBankOrTheFloorUnitsTwo)
{
    ChooserRig rig;
    rig.open (Unit (3, 100), "Short");
    EXPECT_EQ (rig.toggle (0)->getButtonText(), "User");
    EXPECT_TRUE (rig.toggle (0)->getToggleState());
    EXPECT_FALSE (rig.toggle (1)->isVisible());
    EXPECT_FALSE (rig.spinControl (1)->isVisible());
    EXPECT_EQ (findChildComponent<ZEBLabelComponent> (rig.content(), "nameLabel")->getText(), "Short");
    rig.window()->closeButtonPressed();
    ASSERT_TRUE (rig.ended());
    EXPECT_EQ (rig.outcome->result, CabSlotChooser::resultClosed);

    // The second opening, for the floor unit, shows both banks and picks the
    // bank whose control the user steps.
    rig.outcome = std::make_shared<ChooserRig::Outcome>();
    rig.open (Unit (16, 2048));
    EXPECT_EQ (rig.chooser.getSlotCount(), 2048);
    EXPECT_EQ (rig.toggle (0)->getButtonText(), "User 1");
    EXPECT_TRUE (rig.toggle (1)->isVisible());
    auto& content = rig.content();
    EXPECT_TRUE (ReferenceImage::matches (content.createComponentSnapshot (content.getLocalBounds()), "ir-capture-cab-slot-chooser"));
    rig.spinControl (1)->getIncrementButton()->triggerClick();
    rig.settle();
    EXPECT_TRUE (rig.toggle (1)->getToggleState());
    EXPECT_FALSE (rig.toggle (0)->getToggleState());
    rig.click ("spinControlToggle1");
    EXPECT_TRUE (rig.toggle (0)->getToggleState()) << "a control's lost focus takes nothing back";

    // Stepping keeps to the bank's half of the slots.
    auto& editor = rig.spinControl (0)->getEditor();
    editor.setText ("1024", true);
    rig.spinControl (0)->getIncrementButton()->triggerClick();
    rig.settle();
    EXPECT_EQ (editor.getText(), "1024");
}
