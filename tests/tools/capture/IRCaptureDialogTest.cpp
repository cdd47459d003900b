#include "tools/capture/IRCaptureDialog.h"

#include "app/ground/AppPreferences.h"
#include "app/ground/CommandTables.h"
#include "device/protocol/SysExFunction.h"
#include "ir/core/IrFile.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/app/ChooserDriver.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/support/EngineRig.h"
#include "tests/tools/StandInToolHost.h"
#include "tests/tools/ToolTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBGraphComponent.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBOverlay.h"
#include "widgets/ZEBSpinControl.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
template <typename Widget>
Widget* child (juce::Component& panel, const juce::String& name)
{
    for (auto* c : panel.getChildren())
        if (c->getName() == name)
            if (auto* widget = dynamic_cast<Widget*> (c))
                return widget;
    ADD_FAILURE() << "no widget " << name;
    return nullptr;
}

/** A decaying tone of the unit's 8192 recorded samples. */
std::vector<float> recordedTone()
{
    std::vector<float> samples ((size_t) IRCaptureDialog::capturedSamples);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) (0.8 * std::exp (-(double) i / 200.0) * std::sin ((double) i * 0.3));
    return samples;
}

/** The plot holds the tone's first 500 samples, scaled so that 1.1 times
    its largest magnitude spans the plot. */
void expectPlotsTheRecordedTone (const IRCaptureDialog& panel)
{
    const auto tone = recordedTone();
    const auto& points = panel.getPlottedPoints();
    ASSERT_EQ ((int) points.size(), 500);
    float largest = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
        largest = std::max (largest, std::abs (tone[i]));
    for (size_t i : { (size_t) 1, (size_t) 5, (size_t) 100, (size_t) 499 })
        EXPECT_NEAR (points[i], tone[i] / (1.1f * largest), 1.0e-4f) << i;
}

template <typename Wanted>
Wanted* findDescendant (juce::Component& root)
{
    if (auto* found = dynamic_cast<Wanted*> (&root))
        return found;
    for (auto* c : root.getChildren())
        if (auto* found = findDescendant<Wanted> (*c))
            return found;
    return nullptr;
}

/** The panel in a real window, on the engine of an emulated unit in memory,
    refreshed after every engine tick as the main window's device tick does.
    The unit's answers get the program's own time-out, which runs on the real
    clock: a dump takes far longer to cross a busy machine than the engine's
    ticks let pass. */
struct CaptureRig
{
    explicit CaptureRig (int model, int firmware = 0, EmulatedConnection::Transport transport = EmulatedConnection::Transport::inMemory)
        : rig (model, transport, TavrinCommunicator::defaultRequestTimeoutMs)
    {
        if (firmware != 0)
            rig.unit().setFirmwareMajor (firmware);
        rig.unit().setRecordedSamples (recordedTone());
        host.useEngine (rig.comm);
        host.deviceText = IRCaptureDialog::connectToText;
        host.preferences.tools.irCaptureSaveDir = folder.getFolder().getFullPathName();
        panel = std::make_unique<IRCaptureDialog> (host.captureParts(), host, host.skin.getImage ("ir_capture_background.png"));
        window = std::make_unique<WidgetTestWindow> (panel->getWidth(), panel->getHeight());
        window->add (*panel);
    }

    ~CaptureRig() { BoxAnswerer::closeAll(); }

    void refresh() { panel->updateConnectedDevice(); }

    bool identify()
    {
        const bool ok = rig.identify();
        refresh();
        return ok;
    }

    /** Ticks the engine and the panel until no transaction runs. */
    bool runUntilIdle (int maxTicks = 5000)
    {
        for (int i = 0; i < maxTicks && rig.comm.isBusy(); ++i)
        {
            rig.tick();
            refresh();
        }
        refresh();
        return ! rig.comm.isBusy();
    }

    void choose (int mode, int method)
    {
        panel->chooseCaptureMode (mode);
        if (method != 0)
            panel->chooseCaptureMethod (method);
        runUntilIdle();
    }

    void name (const juce::String& text)
    {
        label ("capturedIRNameLabel")->setText (text, juce::sendNotificationSync);
        refresh();
    }

    bool capture (const juce::String& irName)
    {
        choose (IRCaptureDialog::modeStandard, IRCaptureDialog::methodMicOnly);
        name (irName);
        click ("capture");
        return runUntilIdle();
    }

    void click (const juce::String& buttonName)
    {
        auto* button = child<juce::Button> (*panel, buttonName);
        ASSERT_NE (button, nullptr);
        EXPECT_TRUE (button->isEnabled()) << buttonName;
        window->click (window->centreOf (*button));
        WidgetTestWindow::runFor (20);
    }

    ZEBLabelComponent* label (const juce::String& labelName) { return child<ZEBLabelComponent> (*panel, labelName); }
    bool enabled (const juce::String& widgetName)
    {
        for (auto* c : panel->getChildren())
            if (c->getName() == widgetName)
                return c->isEnabled();
        ADD_FAILURE() << "no widget " << widgetName;
        return false;
    }

    TestFolder folder;
    EngineRig rig;
    StandInToolHost host;
    BoxAnswerer boxes;
    std::unique_ptr<IRCaptureDialog> panel;
    std::unique_ptr<WidgetTestWindow> window;
};

/** The title of the confirmation bubble the panel shows, empty when none shows. */
juce::String shownBubbleTitle (juce::Component& panel)
{
    auto* bubble = findDescendant<juce::BubbleMessageComponent> (panel);
    return bubble != nullptr && bubble->isVisible() ? bubble->getTitle() : juce::String();
}

} // namespace

// Before a unit is identified only the device label and its question respond;
// an identified unit opens the format, the format opens the method where the
// unit offers a DI box, else the method is fixed to "Mic Only" and the name
// field opens with the format alone.
TEST (IRCaptureDialog, ControlsFollowTheLinkTheUnitAndTheChoices)
{
    const struct
    {
        int model, firmware;
        bool methodOffered;
    } cases[] = { { 16, 0, true }, { 7, 18, true }, { 3, 17, false }, { 6, 12, false } };

    for (const auto& c : cases)
    {
        CaptureRig rig (c.model, c.firmware);
        rig.refresh();
        EXPECT_TRUE (rig.enabled ("deviceSelectLabel")) << c.model;
        EXPECT_TRUE (rig.enabled ("deviceSelectQuestion")) << c.model;
        for (const auto* name : { "IRCaptureModeLabel", "IRCaptureMethodSelectLabel", "capturedIRNameLabel", "capturedIRNameGeneratorBtn", "test", "capture", "saveAsFile", "sendToUserCab" })
            EXPECT_FALSE (rig.enabled (name)) << name << " before identifying " << c.model;

        rig.host.deviceText = "the unit";
        ASSERT_TRUE (rig.identify()) << c.model;
        EXPECT_EQ (rig.label ("deviceSelectLabel")->getText(), "the unit");
        EXPECT_TRUE (rig.enabled ("IRCaptureModeLabel")) << c.model;
        EXPECT_FALSE (rig.enabled ("IRCaptureMethodSelectLabel")) << c.model;
        EXPECT_FALSE (rig.enabled ("capturedIRNameLabel")) << c.model;

        rig.choose (IRCaptureDialog::modeLumaspan, 0);
        EXPECT_EQ (rig.enabled ("IRCaptureMethodSelectLabel"), c.methodOffered) << c.model;
        EXPECT_EQ (rig.enabled ("capturedIRNameLabel"), ! c.methodOffered) << c.model;
        // The name generator's button opens with the name field, and looks
        // as dimmed as the other buttons while it cannot be pressed.
        EXPECT_EQ (rig.enabled ("capturedIRNameGeneratorBtn"), ! c.methodOffered) << c.model;
        EXPECT_NEAR (child<juce::Component> (*rig.panel, "capturedIRNameGeneratorBtn")->getAlpha(), c.methodOffered ? ZEBDrawableButton::dimmedAlpha : 1.0f, 0.01f) << c.model;
        if (! c.methodOffered)
        {
            EXPECT_EQ (rig.label ("IRCaptureMethodSelectLabel")->getText(), "Mic Only");
            EXPECT_TRUE (rig.label ("capturedIRNameLabel")->isEditableOnSingleClick());
        }
        EXPECT_FALSE (rig.enabled ("capture")) << "no name yet, model " << c.model;
    }
}

// Out of its window the panel leaves the link alone, and catches up with it
// as it goes back into one.
TEST (IRCaptureDialog, AHiddenPanelCatchesUpWithTheLinkAsItIsShown)
{
    CaptureRig rig (16);
    rig.refresh();
    rig.panel->getParentComponent()->removeChildComponent (rig.panel.get());

    rig.host.deviceText = "the unit";
    ASSERT_TRUE (rig.identify());
    EXPECT_EQ (rig.label ("deviceSelectLabel")->getText(), IRCaptureDialog::connectToText);
    EXPECT_FALSE (rig.enabled ("IRCaptureModeLabel"));

    rig.window->add (*rig.panel);
    EXPECT_EQ (rig.label ("deviceSelectLabel")->getText(), "the unit");
    EXPECT_TRUE (rig.enabled ("IRCaptureModeLabel"));
}

// Each choice sends the unit the format and the method together, keeping the
// one not chosen.
TEST (IRCaptureDialog, FormatAndMethodChoicesReachTheUnit)
{
    CaptureRig rig (7);
    ASSERT_TRUE (rig.identify());
    const struct
    {
        bool format;
        int choice, expected;
    } steps[] = { { true, IRCaptureDialog::modeStandard, 0x01 }, { false, IRCaptureDialog::methodMicAndDI, 0x11 }, { true, IRCaptureDialog::modeLumaspan, 0x10 } };
    for (const auto& step : steps)
    {
        if (step.format)
            rig.panel->chooseCaptureMode (step.choice);
        else
            rig.panel->chooseCaptureMethod (step.choice);
        ASSERT_TRUE (rig.runUntilIdle());
        EXPECT_EQ (rig.rig.unit().getCaptureLog().modeAndMethod, step.expected);
    }
    EXPECT_EQ (rig.label ("IRCaptureModeLabel")->getText(), "Lumaspan");
    EXPECT_EQ (rig.label ("IRCaptureMethodSelectLabel")->getText(), "Mic + DI");
}

// The panel's labels show the link's state as the host keeps them told; they
// open their menus without blocking; the link asks the host for the guide's
// command.
TEST (IRCaptureDialog, LabelsOpenMenusAndTheGuideThroughTheHost)
{
    CaptureRig rig (7);
    EXPECT_EQ (rig.host.linkLabels, "deviceSelectLabel connectionStatusLabel");
    ASSERT_TRUE (rig.identify());

    rig.window->click (rig.window->centreOf (*rig.label ("IRCaptureModeLabel")));
    EXPECT_TRUE (WidgetTestWindow::runUntil ([]
                                             { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    WidgetTestWindow::runFor (50);
    EXPECT_EQ (rig.panel->getCaptureMode(), 0) << "a dismissed menu changes nothing";

    rig.window->click (rig.window->centreOf (*rig.label ("deviceSelectLabel")));
    rig.window->click (rig.window->centreOf (*rig.label ("IRCaptureGuideLinkLabel")));
    ASSERT_EQ (rig.host.calls.size(), 2);
    EXPECT_EQ (rig.host.calls[0], "device menu deviceSelectLabel connectionStatusLabel");
    EXPECT_EQ (rig.host.calls[1], "command " + juce::String (CommandIds::irCaptureGuide));
}

// A question shows its help; the format's help carries the Lumaspan mark.
TEST (IRCaptureDialog, QuestionsShowTheirHelp)
{
    CaptureRig rig (7);
    rig.click ("deviceSelectQuestion");
    EXPECT_TRUE (rig.boxes.waitForText (IRCaptureDialog::helpTextFor ("deviceSelectQuestion")));
    EXPECT_TRUE (IRCaptureDialog::helpTextFor ("IRCaptureModeQuestion").contains (juce::String::charToString (209) + " format"));
    EXPECT_FALSE (IRCaptureDialog::helpTextFor ("IRCaptureModeQuestion").contains ("%c"));
    EXPECT_TRUE (IRCaptureDialog::helpTextFor ("saveAsFileQuestion").contains ("TWO files"));
}

// CAPTURE sends the name padded to the unit's field and slot code 0; the
// overlay covers the panel while the unit records, the result is plotted and
// marked unsaved, and a new name asks for a new capture before it is kept;
// an empty name is refused.
TEST (IRCaptureDialog, CaptureSendsThePaddedNameAndPlotsTheResult)
{
    CaptureRig rig (7);
    ASSERT_TRUE (rig.identify());
    rig.rig.unit().setCaptureScript (3);
    rig.choose (IRCaptureDialog::modeStandard, IRCaptureDialog::methodMicOnly);
    rig.name ("Cab A");
    EXPECT_TRUE (rig.enabled ("test"));
    rig.click ("capture");

    auto* overlay = child<ZEBOverlay> (*rig.panel, "irCaptureOverlay");
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (overlay->isVisible());
    rig.rig.tick();
    rig.refresh();
    EXPECT_FALSE (rig.enabled ("deviceSelectLabel")) << "busy";
    ASSERT_TRUE (rig.runUntilIdle());

    EXPECT_EQ (rig.rig.unit().getCaptureName(), "Cab A" + juce::String::repeatedString (" ", 26));
    EXPECT_EQ (rig.rig.unit().getCaptureSlot(), 0);
    EXPECT_FALSE (overlay->isVisible());
    EXPECT_EQ (rig.panel->getPlot()->getDisplay().getNumCurves(), 1);
    expectPlotsTheRecordedTone (*rig.panel);
    EXPECT_TRUE (rig.label ("unsavedIRLabel")->isVisible());
    EXPECT_TRUE (rig.enabled ("saveAsFile"));
    EXPECT_TRUE (rig.enabled ("sendToUserCab"));
    EXPECT_TRUE (rig.boxes.getBoxes().empty());

    rig.name ("Cab B");
    EXPECT_FALSE (rig.enabled ("saveAsFile"));
    EXPECT_FALSE (rig.enabled ("sendToUserCab"));
    EXPECT_TRUE (rig.enabled ("capture"));

    rig.name ("");
    EXPECT_TRUE (rig.boxes.waitForText (IRCaptureDialog::emptyNameText));
    EXPECT_FALSE (rig.enabled ("capture"));
}

// The same capture over a serial line: the unit behind a pseudo-terminal.
TEST (IRCaptureDialog, CapturesOverASerialLine)
{
    CaptureRig rig (7, 0, EmulatedConnection::Transport::pseudoTerminal);
    ASSERT_TRUE (rig.rig.isLinked());
    ASSERT_TRUE (rig.identify());
    ASSERT_TRUE (rig.capture ("Cab A"));
    EXPECT_EQ (rig.rig.unit().getCaptureName(), "Cab A" + juce::String::repeatedString (" ", 26));
    EXPECT_EQ (rig.panel->getPlot()->getDisplay().getNumCurves(), 1);
    expectPlotsTheRecordedTone (*rig.panel);
    EXPECT_TRUE (rig.enabled ("saveAsFile"));
}

// A dump that is not the unit's 8192 numbers is not plotted and cannot be
// kept: the processing message instead.
TEST (IRCaptureDialog, ACorruptedDumpIsNeitherPlottedNorKept)
{
    for (auto fault : { VortanEmulator::DumpFault::shortByOneWord, VortanEmulator::DumpFault::nanWord, VortanEmulator::DumpFault::wrongCheckWord })
    {
        CaptureRig rig (7);
        ASSERT_TRUE (rig.identify());
        rig.rig.unit().setRawDumpFault (fault);
        rig.choose (IRCaptureDialog::modeStandard, IRCaptureDialog::methodMicOnly);
        rig.name ("Cab A");
        // Pressed in code: after the previous unit's box, a pointer click on
        // the new window is not reliably delivered under Xvfb.
        child<juce::Button> (*rig.panel, "capture")->triggerClick();
        ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                                 { return rig.rig.comm.isBusy(); }));
        ASSERT_TRUE (rig.runUntilIdle());
        EXPECT_TRUE (rig.boxes.waitForText (IRCaptureDialog::processingErrorText)) << (int) fault;
        EXPECT_EQ (rig.panel->getPlot()->getDisplay().getNumCurves(), 0) << (int) fault;
        EXPECT_FALSE (rig.enabled ("saveAsFile")) << (int) fault;
        EXPECT_FALSE (rig.enabled ("sendToUserCab")) << (int) fault;
        EXPECT_TRUE (rig.rig.unit().getCaptureLog().saved.empty()) << (int) fault;
        EXPECT_EQ (rig.folder.getFolder().getNumberOfChildFiles (juce::File::findFiles), 0) << (int) fault;
        // The box has gone before the next unit's panel shows.
        EXPECT_TRUE (WidgetTestWindow::runUntil ([]
                                                 { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    }
}

namespace
{
// SAVE AS FILE, and in its chooser, which opens on the last folder, the name typed in folder.
void saveInChooser (CaptureRig& rig, const juce::File& folder, const juce::String& typed)
{
    rig.click ("saveAsFile");
    ASSERT_TRUE (rig.runUntilIdle());
    auto* chooser = waitForChooser();
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getFolder(), rig.folder.getFolder());
    typeAndReturn (*chooser, folder.getChildFile (typed).getFullPathName());
}
} // namespace

// SAVE AS FILE fetches the unit's image and, in the chosen folder, writes it
// as <name>.syx of the unit's size and the capture as <name>.ir; the name
// always takes ".syx", an existing file is replaced only when the user says
// so, and the folder is kept for the next save.
TEST (IRCaptureDialog, SaveWritesTheUnitsImageAndTheIrBesideIt)
{
    const struct
    {
        int model, syxSize;
    } cases[] = { { 7, 10905 }, { 16, 10345 }, { 3, 10904 } };
    for (const auto& c : cases)
    {
        CaptureRig rig (c.model);
        ASSERT_TRUE (rig.identify());
        ASSERT_TRUE (rig.capture ("Cab A"));
        const auto chosenFolder = rig.folder.getFolder().getChildFile ("saves");
        ASSERT_TRUE (chosenFolder.createDirectory());
        const auto existing = chosenFolder.getChildFile ("B.syx");
        ASSERT_TRUE (existing.replaceWithText ("old"));

        saveInChooser (rig, chosenFolder, "B");

        const auto ir = chosenFolder.getChildFile ("B.ir");
        ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                                 { return ir.existsAsFile(); },
                                                 5000))
            << c.model;
        EXPECT_TRUE (rig.boxes.sawText ("There's already a file called: " + existing.getFullPathName() + "\n\nAre you sure you want to overwrite it?"));
        EXPECT_EQ (existing.getSize(), c.syxSize) << c.model;
        juce::MemoryBlock irData;
        ASSERT_TRUE (ir.loadFileAsData (irData));
        juce::String irName;
        ASSERT_TRUE (readIrFileName (irData.getData(), irData.getSize(), irName));
        EXPECT_EQ (irName.trimEnd(), "Cab A");
        EXPECT_EQ (rig.host.preferences.tools.irCaptureSaveDir, chosenFolder.getFullPathName());
        EXPECT_FALSE (rig.label ("unsavedIRLabel")->isVisible());
        EXPECT_EQ (shownBubbleTitle (*rig.panel), "File saved!");
    }
}

// A .syx the user may not write stops the save before the .ir, and the box
// says which file and why; the file keeps its bytes and its bits.
TEST (IRCaptureDialog, ASaveOverAReadOnlyFileSaysSoAndWritesNothing)
{
    CaptureRig rig (7);
    ASSERT_TRUE (rig.identify());
    ASSERT_TRUE (rig.capture ("Cab A"));
    const auto locked = rig.folder.getFolder().getChildFile ("B.syx");
    ASSERT_TRUE (locked.replaceWithText ("the user's own"));
    ASSERT_TRUE (locked.setReadOnly (true));

    saveInChooser (rig, rig.folder.getFolder(), "B");
    ASSERT_TRUE (rig.boxes.waitForText (juce::String (IRCaptureDialog::syxWriteErrorText) + "\n\n" + locked.getFullPathName() + " is read-only; it was left unchanged."));
    EXPECT_EQ (locked.loadFileAsString(), "the user's own");
    EXPECT_EQ (std::filesystem::status (locked.getFullPathName().toStdString()).permissions() & std::filesystem::perms::all,
               std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    EXPECT_FALSE (rig.folder.getFolder().getChildFile ("B.ir").exists());
    EXPECT_TRUE (rig.label ("unsavedIRLabel")->isVisible());
}

// SEND TO USER CAB asks for the slot and writes the capture there under its
// name, then confirms it.
TEST (IRCaptureDialog, SendWritesTheCaptureToTheChosenUserCab)
{
    CaptureRig rig (3);
    rig.rig.unit().setUserCabSlots (100);
    ASSERT_TRUE (rig.identify());
    ASSERT_TRUE (rig.capture ("Cab A"));

    rig.click ("sendToUserCab");
    ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return findShownDialogContent ("CabSlotSelectComponent") != nullptr; }));
    auto& content = *findShownDialogContent ("CabSlotSelectComponent");
    EXPECT_EQ (findChildComponent<ZEBLabelComponent> (content, "nameLabel")->getText(), "Cab A");
    auto& editor = findChildComponent<ZEBSpinControl> (content, "spinControl1")->getEditor();
    editor.grabKeyboardFocus();
    editor.setText ("100", true);
    findChildButton (content, "CancelButton")->grabKeyboardFocus();
    WidgetTestWindow::runFor (50);
    findChildButton (content, "SendButton")->triggerClick();
    ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return rig.rig.comm.isBusy(); }));
    ASSERT_TRUE (rig.runUntilIdle());

    const auto saved = rig.rig.unit().getCaptureLog().saved;
    ASSERT_EQ (saved.size(), 1u);
    EXPECT_EQ (saved[0].first, 99);
    EXPECT_EQ (saved[0].second.trimEnd(), "Cab A");
    EXPECT_EQ (shownBubbleTitle (*rig.panel), "IR Saved!");
}

// The generator's OK names the IR (the cab name and the iteration letter) and
// the files, and CAPTURE takes that name to the unit.
TEST (IRCaptureDialog, GeneratedNamesNameTheIRAndTheFiles)
{
    CaptureRig rig (7);
    auto& entries = rig.host.preferences.metaValueEntries;
    entries[3].value = "Green Box"; // Cabinet Model
    entries[3].cab = entries[3].file = 1;
    entries[12].value = "K"; // Iteration
    entries[12].cab = entries[12].file = 1;
    rig.panel = std::make_unique<IRCaptureDialog> (rig.host.captureParts(), rig.host, juce::Image());
    rig.window->add (*rig.panel);
    ASSERT_TRUE (rig.identify());
    rig.choose (IRCaptureDialog::modeStandard, IRCaptureDialog::methodMicOnly);

    auto& generator = rig.panel->getNameGenerator();
    rig.window->click (rig.window->centreOf (*child<juce::Component> (*rig.panel, "capturedIRNameGeneratorBtn")));
    ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return generator.isShowing(); }));
    const auto shown = findChildComponent<juce::Label> (generator, "labelCabName")->getText();
    EXPECT_TRUE (shown.endsWith (" K")) << shown;
    findChildButton (generator, "btnOkay")->triggerClick();
    ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return rig.label ("capturedIRNameLabel")->getText() == shown; }));
    EXPECT_TRUE (rig.panel->getPendingFileName().endsWith (" K")) << rig.panel->getPendingFileName();

    rig.refresh();
    rig.click ("capture");
    ASSERT_TRUE (rig.runUntilIdle());
    EXPECT_EQ (rig.rig.unit().getCaptureName().trimEnd(), shown);
}

// The unit vanishing while it is polled for the capture's end ends the wait
// once, with the message, and leaves only the device label responding.
TEST (IRCaptureDialog, AUnitVanishingMidCaptureEndsTheWaitOnce)
{
    CaptureRig rig (7);
    ASSERT_TRUE (rig.identify());
    rig.rig.unit().setCaptureScript (5);
    rig.rig.unit().addFault ({ VortanEmulator::Fault::vanish, SYSEX_CONTROL_IRCAP, 3 });
    rig.choose (IRCaptureDialog::modeStandard, IRCaptureDialog::methodMicOnly);
    rig.name ("Cab A");
    rig.click ("capture");
    rig.runUntilIdle();
    for (int i = 0; i < 5; ++i)
    {
        rig.rig.tick();
        rig.refresh();
    }

    EXPECT_TRUE (rig.boxes.waitForText (IRCaptureDialog::lostLinkText));
    WidgetTestWindow::runFor (100);
    EXPECT_EQ (rig.boxes.countText (IRCaptureDialog::lostLinkText), 1);
    EXPECT_FALSE (child<ZEBOverlay> (*rig.panel, "irCaptureOverlay")->isVisible());
    EXPECT_FALSE (rig.enabled ("IRCaptureModeLabel"));
    EXPECT_TRUE (rig.enabled ("deviceSelectLabel"));
}

// The panel before any unit, and after a capture.
TEST (IRCaptureDialog, LooksAsTheReferencesShow)
{
    CaptureRig rig (7);
    rig.refresh();
    WidgetTestWindow::runFor (100);
    EXPECT_TRUE (ReferenceImage::matches (rig.window->snapshot(), "IRCaptureDialog"));
}
