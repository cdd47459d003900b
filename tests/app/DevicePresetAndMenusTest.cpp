/*
 * Exercises the menus, the title bar and the cab setup panel while emulated units are connected,
 * switched and let go. The emulated units are given their names, pads or firmware before the
 * connect, so that the values are in place when the application reads them. Popup menus open and
 * close through the message loop, so the helpers look for the menu's window on the desktop, send
 * it key presses and run messages until it is gone. Work on the link is started from idle, and the
 * tests wait for idle again before they read the result.
 */
#include "device/protocol/SysExFunction.h"
#include "tests/app/ConnectionRig.h"
#include "tests/support/EmulatedMidiPorts.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* notFound = "The requested device could not be found.";
constexpr const char* linkLost = "The connection to the device has been lost.";

// An open JUCE popup menu is a top-level desktop window named "menu", which is how it is found
// here; null means that none is showing. The menu owns itself, so the pointer is good only while
// the menu stays open and has to be looked up again after it closes.
juce::Component* findOpenMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->getName() == "menu" && window->isShowing())
            return window;
    return nullptr;
}

/** Opens the scratch-pad menu at the dropdown as the browser asks for it; the
    number of items it shows, after picking the item at index pick (none for -1). */
int showScratchpadMenuAndPick (ConnectionRig& rig, juce::Label& dropdown, int pick)
{
    rig.browserHost->showScratchpadMenu (&dropdown, &rig.browser->getComponent());
    juce::Component* menu = nullptr;
    // A menu that does not open gives 0 items, so the caller's count check fails and no null
    // pointer is used.
    if (! runMessagesUntil ([&]
                            { return (menu = findOpenMenu()) != nullptr; },
                            3000))
        return 0;
    // The items are counted while the menu is open, since the pointer may be dangling once the
    // closing key has been handled.
    const auto items = menu->getNumChildComponents();
    // The keys a user presses: each Down moves to the next item.
    for (int i = 0; i <= pick; ++i)
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // For pick 2 the loop has pressed Down three times, passing indexes 0, 1 and 2, and Return
    // takes the third item. For -1 it has pressed nothing and Escape closes the menu without a
    // choice.
    menu->keyPressed (juce::KeyPress (pick >= 0 ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
    // The choice can reach the requester after the window has gone, so callers wait for it
    // themselves.
    runMessagesUntil ([]
                      { return findOpenMenu() == nullptr; },
                      3000);
    return items;
}

// An older unit with 512 user cabs and 100 factory cabs, "Cab 0" on, and
// its four scratch pads after them, so that reading its names succeeds.
void nameCabs (VortanEmulator& unit)
{
    unit.setUserCabSlots (512);
    // The names run from "Cab 0" to "Cab 611", so index 612 is the first one free for a pad. A
    // change to either cab count has to change the 612 in the loop and in the scratch pad call as
    // well.
    juce::StringArray cabNames;
    for (int i = 0; i < 612; ++i)
        cabNames.add ("Cab " + juce::String (i));
    unit.setCabNames (cabNames);
    unit.setScratchpads (612, { "PAD A", "PAD B", "PAD C", "PAD D" });
}

// One "title: text" line for each box, added to failed checks to show which alert got in the way.
juce::String boxesShown (const ConnectionRig& rig)
{
    juce::StringArray texts;
    for (const auto& box : rig.boxes.getBoxes())
        texts.add (box.title + ": " + box.text);
    return texts.joinIntoString ("\n");
}

// Writes the codes in order with a space between them, so 3 and 4 become "3 4"; used to show the
// event order when a check on it fails.
juce::String joined (const std::vector<int>& codes)
{
    juce::StringArray texts;
    for (const auto code : codes)
        texts.add (juce::String (code));
    return texts.joinIntoString (" ");
}

/** Two units plugged in at once, each behind its own pseudo-terminal. */
struct TwoUnits
{
    TwoUnits (MidiProcessing& ioToUse, int first, int second)
        : io (ioToUse), a (io, first, EmulatedConnection::Transport::pseudoTerminal), b (io, second, EmulatedConnection::Transport::pseudoTerminal)
    {
        // Set after both connections exist, so that one scan lists both ports. The lambda keeps
        // this, so the object must stay in place, neither copied nor moved, for as long as the io
        // may scan.
        io.setSerialPortLister ([this]
                                {
                                    std::vector<serial::SerialPortInfo> ports;
                                    for (auto* unit : { &a, &b })
                                        ports.push_back ({ unit->getPortName().toStdString(), unit->unit().getProfile().portText, "n/a" });
                                    return ports; });
    }

    // Has to stay declared before a and b: members are built in declaration order, and both
    // connections are built from this reference.
    MidiProcessing& io;
    EmulatedConnection a, b;
};
} // namespace

TEST (DeviceMenus, TheScratchpadMenuOffersTheConnectedUnitsPadsAndTellsTheRequesterItsChoice)
{
    struct Case
    {
        int model, firmwareMajor; // 0: the unit's own
        int items;
    };
    // Each unit in turn in one window: the menu is rebuilt after each reconnect.
    const Case cases[] = { { 8, 0, 4 }, { 16, 0, 16 }, { 6, 14, 1 } };

    ConnectionRig rig;
    ASSERT_NE (rig.browser, nullptr);
    juce::Label dropdown;
    dropdown.setBounds (10, 10, 120, 20);
    // The content does not take ownership of the label, which lives on the stack, so the test
    // takes it off again at the end.
    rig.content().addAndMakeVisible (dropdown);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.model) + " at firmware " + juce::String (c.firmwareMajor));
        {
            // The inner scope ends each unit's life once its link is down, which frees the io for
            // the next unit while the rig and its window carry on.
            EmulatedConnection unit (rig.io, c.model, EmulatedConnection::Transport::inMemory);
            // Set before the connect so that identification finds it. Model 6 at firmware 14 is
            // expected to offer one item, even though nameCabs gives the unit four pads.
            if (c.firmwareMajor != 0)
                unit.unit().setFirmwareMajor (c.firmwareMajor);
            if (c.model == 6)
                nameCabs (unit.unit());
            ASSERT_TRUE (rig.connectAndIdentify (c.model)) << boxesShown (rig);
            // The first two rounds leave the pad at 2, so a 0 in the rounds after them shows that
            // connecting resets it.
            EXPECT_EQ (rig.browser->auditionScratchpad, 0) << "every connect starts at the first pad";

            // With 4 or 16 items the third is picked, giving index 2 and the text "Scratch Pad 3".
            // With a single item the pick is 0, which is also the value after a connect, so there
            // the label text is what shows that the choice arrived.
            const auto pick = c.items >= 3 ? 2 : 0;
            EXPECT_EQ (showScratchpadMenuAndPick (rig, dropdown, pick), c.items);
            ASSERT_TRUE (runMessagesUntil ([&]
                                           { return rig.browser->auditionScratchpad == pick; },
                                           3000));
            EXPECT_EQ (dropdown.getText(), "Scratch Pad " + juce::String (pick + 1));

            ASSERT_TRUE (rig.waitUntilIdle());
            rig.program().getConnection().disconnectDevice();
            ASSERT_TRUE (rig.waitUntilIdleAndDown());
        }
    }
    rig.content().removeChildComponent (&dropdown);
    EXPECT_FALSE (rig.boxes.sawText (notFound)) << boxesShown (rig);
    EXPECT_FALSE (rig.boxes.sawText (linkLost)) << boxesShown (rig);
}

TEST (DeviceMenus, LoadPresetOnAThirdGenerationUnitFillsTheRecordFromItsCabBlock)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 16, EmulatedConnection::Transport::inMemory);
    unit.unit().v3()->setPresetName ("Big Room");
    // The unit counts presets from 0 and the record from 1, so 7 here is expected as 8 in the
    // record.
    unit.unit().v3()->setPresetNumber (7.0f);
    ASSERT_TRUE (rig.connectAndIdentify (16));
    ASSERT_TRUE (rig.waitUntilIdle());

    ASSERT_TRUE (rig.communicator().startLoadPreset());
    ASSERT_TRUE (rig.waitUntilIdle());
    // The order matters: the preset has to be loaded and the link idle before the cab block is
    // read into the record, and the panel is then handed that record, which the test finds in
    // shown.
    rig.browserHost->readCabBlockSetup();
    rig.browserHost->showCabEasySetup();
    const auto record = rig.easySetup->shown;
    EXPECT_EQ (record.presetName, "Big Room");
    EXPECT_EQ (record.presetNumber, 8);
    for (int location = 0; location < CabEasySetupInfo::numLocations; ++location)
    {
        EXPECT_TRUE (record.used[location]) << location;
        EXPECT_TRUE (record.label[location].startsWith ("Cab 1")) << record.label[location];
    }

    EXPECT_EQ (rig.easySetup->shownScratchpads, 16);
    EXPECT_TRUE (rig.easySetup->holder.isAlwaysOnTop());
    // The result has to be set before the message, which the listeners read it from. The message
    // is synchronous, so they have finished when it returns and the checks need no wait.
    rig.easySetup->result = EasySetupPanel::resultCancelled;
    rig.easySetup->sendSynchronousChangeMessage();
    EXPECT_FALSE (rig.easySetup->holder.isAlwaysOnTop()) << "a cancel closes the setup";
    EXPECT_FALSE (rig.communicator().isBusy()) << "and sends nothing";

    // A copy of the record with one change, so the other locations keep what the unit reported.
    // Choices count from 0: 3 is the fourth pad, which the unit later names "S.0004: ".
    auto choices = record;
    choices.choice[0] = 3;
    rig.easySetup->chosen = choices;
    rig.easySetup->result = EasySetupPanel::resultAccepted;
    rig.easySetup->sendSynchronousChangeMessage();
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_EQ (rig.communicator().getTransaction (TransactionId::setMultipleParamsV3).getResult(), TransactionResult::done);
    // Loads the preset again so that the cab checked below comes from the unit and not from what
    // the panel was told.
    ASSERT_TRUE (rig.communicator().startLoadPreset());
    ASSERT_TRUE (rig.waitUntilIdle());
    rig.browserHost->readCabBlockSetup();
    rig.browserHost->showCabEasySetup();
    EXPECT_TRUE (rig.easySetup->shown.currentCab[0].startsWith ("S.0004: ")) << "the unit took the fourth pad";
}

TEST (DeviceMenus, ChoosingAnotherListedUnitSwitchesWithoutALostBox)
{
    ConnectionRig rig;
    TwoUnits units (rig.io, 6, 16);
    nameCabs (units.a.unit());
    ASSERT_TRUE (rig.connectAndIdentify (6));
    ASSERT_TRUE (rig.waitUntilIdle());
    // Drops the events of the first connect, whose query would otherwise satisfy the wait and the
    // order check below.
    rig.events->events.clear();

    firstCommandTarget (rig.program().getCommandManager()).invokeCommand (1106);
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return rig.events->saw (commEventQueryDeviceEnd) && rig.communicator().getConnectedModel() == 16; },
                                   15000));
    // The first unit's disconnect has to end before the query of the second begins, and a chosen
    // switch must not be reported as a lost connection.
    EXPECT_TRUE (inOrder (rig.events->events, { commEventAppDisconnectBegin, commEventAppDisconnectEnd, commEventQueryDeviceBegin, commEventQueryDeviceEnd }))
        << joined (rig.events->events);
    EXPECT_GT (units.a.unit().countReceivedFrames (SYSEX_EDITOR_DISCONNECT), 0) << "the first unit was let go";
    EXPECT_EQ (rig.labels->device.getText(), "Vortan III");
    EXPECT_FALSE (rig.events->saw (commEventConnectionLost));
    EXPECT_FALSE (rig.boxes.sawText (linkLost)) << boxesShown (rig);
    EXPECT_FALSE (rig.boxes.sawText (notFound)) << boxesShown (rig);
}

TEST (DeviceMenus, AUnitWhoseOutputIsRefusedIsNotFoundAndLeavesNothingOpen)
{
    ConnectionRig rig;
    auto midi = std::make_shared<EmulatedMidiPorts> (std::make_shared<VortanEmulator> (17));
    rig.io.setMidiDeviceLister (midi->makeLister());
    rig.io.getPortManager().setMidiPortOpener (midi->makeOpener());
    // Only the output is refused. The input can still open, which leaves a half-open pair for the
    // failed connect to clean up.
    midi->refuseOutput (true);

    rig.io.rescanPorts (true);
    firstCommandTarget (rig.program().getCommandManager()).invokeCommand (1107);
    ASSERT_TRUE (rig.boxes.waitForText (notFound));
    EXPECT_EQ (rig.boxes.getBoxes().back().title, "Error");
    EXPECT_EQ (midi->openInputs(), 0) << "the input that did open is closed again";
    EXPECT_EQ (midi->openOutputs(), 0);
    EXPECT_FALSE (rig.io.isThreadRunning());
    EXPECT_TRUE (rig.portsClosed());

    // The same unit now accepts its output, so this connect shows that the failure left nothing
    // behind that blocks another try. The box count of 1 is the earlier alert alone.
    midi->refuseOutput (false);
    ASSERT_TRUE (rig.connectAndIdentify (17));
    EXPECT_EQ (midi->openInputs(), 1);
    EXPECT_EQ (midi->openOutputs(), 1);
    EXPECT_EQ (rig.boxes.getBoxes().size(), 1u);

    ASSERT_TRUE (rig.waitUntilIdle());
    rig.program().getConnection().disconnectDevice();
    EXPECT_TRUE (rig.waitUntilIdleAndDown());
    // Put back after the disconnect, not while the link may still hold ports from the emulated
    // opener.
    rig.io.getPortManager().setMidiPortOpener (MidiPortOpener::system());
}

TEST (DeviceMenus, TheTitleBarShowsWhetherAUnitIsConnected)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 6, EmulatedConnection::Transport::inMemory);
    nameCabs (unit.unit());
    // The title bar of the active window: an inactive one is drawn lighter.
    const auto titleBar = [&rig]
    {
        rig.window->toFront (true);
        runMessagesUntil ([&rig]
                          { return rig.window->isActiveWindow(); },
                          2000);
        rig.window->repaint();
        return rig.window->createComponentSnapshot ({ 0, 0, rig.window->getWidth(), rig.window->getTitleBarHeight() });
    };
    EXPECT_TRUE (ReferenceImage::matches (titleBar(), "title-bar-not-connected"));

    ASSERT_TRUE (rig.connectAndIdentify (6));
    EXPECT_TRUE (ReferenceImage::matches (titleBar(), "title-bar-connected"));
    ASSERT_TRUE (rig.waitUntilIdle());

    rig.program().getConnection().disconnectDevice();
    ASSERT_TRUE (rig.waitUntilIdleAndDown());
    // The window hears of the link's state at its next tick.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return rig.labels->status.getText() == "Not Connected"; },
                                   3000));
    EXPECT_TRUE (ReferenceImage::matches (titleBar(), "title-bar-not-connected"));
}

// The Connect menu as the user opens it once the unit has said what it is:
// its model ticked and Disconnect offered, with no other command run before.
TEST (DeviceMenus, TheConnectMenuTicksTheIdentifiedUnitAndOffersDisconnect)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 6, EmulatedConnection::Transport::inMemory);
    nameCabs (unit.unit());
    ASSERT_TRUE (rig.connectAndIdentify (6));

    auto* menuBar = findChildComponent<juce::MenuBarComponent> (rig.content());
    ASSERT_NE (menuBar, nullptr);
    menuBar->showMenu (0);
    juce::Component* menu = nullptr;
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return (menu = findOpenMenu()) != nullptr; },
                                   3000));
    EXPECT_TRUE (ReferenceImage::matches (menu->createComponentSnapshot (menu->getLocalBounds()), "connect-menu-vortan-ii-max"));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    runMessagesUntil ([]
                      { return findOpenMenu() == nullptr; },
                      3000);

    // What the bar opened, item by item.
    const auto connectMenu = menuBar->getModel()->getMenuForIndex (0, "Connect");
    juce::StringArray ticked, enabled;
    // The iterator stays on the top level and does not enter submenus. Separators are left out of
    // the enabled list because they can carry the enabled flag without being a choice.
    for (juce::PopupMenu::MenuItemIterator item (connectMenu); item.next();)
    {
        if (item.getItem().isTicked)
            ticked.add (item.getItem().text);
        if (item.getItem().isEnabled && ! item.getItem().isSeparator)
            enabled.add (item.getItem().text);
    }
    // Joining the texts also proves that nothing else is ticked: a second ticked item would add a
    // "|" and its name.
    EXPECT_EQ (ticked.joinIntoString ("|"), "Vortan II Max");
    EXPECT_TRUE (enabled.contains ("Disconnect")) << enabled.joinIntoString ("|");

    ASSERT_TRUE (rig.waitUntilIdle());
    rig.program().getConnection().disconnectDevice();
    ASSERT_TRUE (rig.waitUntilIdleAndDown());
}
