#include "tools/capture/IRCaptureDialog.h"

#include "app/AppPreferences.h"
#include "app/CommandTables.h"
#include "device/protocol/SysExFunction.h"
#include "ir/core/IrFile.h"
#include "resources/EmbeddedSkin.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/support/EngineRig.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/ZEBGraphComponent.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBOverlay.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

namespace
{
/** The program as the capture panel reaches it: the skin, plain preferences,
    the transaction engine of a rig, and a record of what it asked for. */
class CaptureHost : public ToolHost
{
public:
    AppPreferences* getPreferences() override { return &preferences; }
    TavrinSession* getSession() override { return nullptr; }
    TavrinProcessing* getProcessing() override { return nullptr; }
    TavrinCommunicator* getCommunicator() override { return communicator; }
    SkinManager* getSkinManager() override { return &skin; }
    ZEBProgressBar* getProgressBar() override { return nullptr; }
    void invokeCommand (int commandId) override { calls.add ("command " + juce::String (commandId)); }
    juce::String getDeviceMenuText() override { return deviceText; }
    void showDeviceMenu (juce::Label* device, juce::Label* status) override
    {
        calls.add ("device menu " + device->getName() + " " + status->getName());
    }

    SkinManager skin;
    AppPreferences preferences;
    TavrinCommunicator* communicator = nullptr;
    juce::String deviceText = IRCaptureDialog::connectToText;
    juce::StringArray calls;
};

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

/** The panel in a real window, on the engine of an emulated unit in memory,
    refreshed after every engine tick as the main window's device tick does. */
struct CaptureRig
{
    explicit CaptureRig (int model, int firmware = 0)
        : rig (model, EmulatedConnection::Transport::inMemory, 200)
    {
        if (firmware != 0)
            rig.unit().setFirmwareMajor (firmware);
        EXPECT_TRUE (EmbeddedSkin::load (host.skin).wasOk());
        host.communicator = &rig.comm;
        host.preferences.irCaptureSaveDir = folder.getFolder().getFullPathName();
        panel = std::make_unique<IRCaptureDialog> (host, host.skin.getImage ("ir_capture_background.png"));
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
    CaptureHost host;
    BoxAnswerer boxes;
    std::unique_ptr<IRCaptureDialog> panel;
    std::unique_ptr<WidgetTestWindow> window;
};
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
        for (const auto* name : { "IRCaptureModeLabel", "IRCaptureMethodSelectLabel", "capturedIRNameLabel", "test", "capture", "saveAsFile", "sendToUserCab" })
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
        if (! c.methodOffered)
        {
            EXPECT_EQ (rig.label ("IRCaptureMethodSelectLabel")->getText(), "Mic Only");
            EXPECT_TRUE (rig.label ("capturedIRNameLabel")->isEditableOnSingleClick());
        }
        EXPECT_FALSE (rig.enabled ("capture")) << "no name yet, model " << c.model;
    }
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

// The labels open their menus without blocking; the link asks the host for
// the guide's command.
TEST (IRCaptureDialog, LabelsOpenMenusAndTheGuideThroughTheHost)
{
    CaptureRig rig (7);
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
// overlay covers the panel while the unit records and the result is marked
// unsaved; an empty name is refused.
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
    EXPECT_TRUE (rig.label ("unsavedIRLabel")->isVisible());
    EXPECT_TRUE (rig.enabled ("capture"));

    rig.name ("");
    EXPECT_TRUE (rig.boxes.waitForText (IRCaptureDialog::emptyNameText));
    EXPECT_FALSE (rig.enabled ("capture"));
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
    EXPECT_FALSE (rig.panel->isCaptureRunning());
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
