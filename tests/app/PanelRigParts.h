#pragma once

#include "app/connection/DeviceActivity.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/SessionRefreshGate.h"
#include "app/look/TavrinLookAndFeel.h"
#include "app/mixer/SlotEditor.h"
#include "device/link/MidiProcessing.h"
#include "device/transactions/TavrinCommunicator.h"
#include "ir/engine/TavrinSession.h"
#include "resources/EmbeddedSkin.h"
#include "tests/app/FixturePanels.h"
#include "tests/ir/engine/EngineTestSupport.h"
#include "widgets/skin/SkinManager.h"

#include <algorithm>
#include <array>

// What the panel rigs share: each makes one panel of the main content alone,
// from the program's skin, on the real objects the panel acts on.

/** The program's skin and its look, every window's default for the life of
    the object, as the program draws in it from its start. */
struct SkinnedLook
{
    SkinnedLook()
    {
        if (EmbeddedSkin::load (skin).wasOk())
            lookAndFeel.reloadSkin();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~SkinnedLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    /** A panel's element in the main window's section; null when the skin lacks it. */
    const juce::XmlElement* mainWidget (const char* name) const { return skin.findWidget ("MainSkin", name); }

    SkinManager skin;
    TavrinLookAndFeel lookAndFeel { skin };

    JUCE_DECLARE_NON_COPYABLE (SkinnedLook)
};

/** The transaction engine with no unit linked, and the device activity the
    panels follow on it. */
struct UnlinkedUnit
{
    MidiProcessing deviceIO;
    TavrinCommunicator communicator { &deviceIO };
    DeviceActivity activity { communicator };
};

/** The program's commands as a panel or tool made without the program runs
    them: kept in order, never run. */
struct KeptCommands : public CommCommandSink
{
    void invokeCommand (int commandId) override { ids.push_back (commandId); }
    std::vector<int> ids;
};

/** The session's owner reads the default processing mode from the
    preferences, as the program's does. */
class PreferencesOwner : public FakeMixerOwner
{
public:
    explicit PreferencesOwner (AppPreferences& preferencesToRead) : preferences (preferencesToRead) {}

    ProcessingMode getDefaultProcessingMode() override { return preferences.defaultProcessingMode; }

private:
    AppPreferences& preferences;
};

/** The panels a rig made, real or stand-ins, and the slot editor's
    drawers, which move the panels' rows as the Select & Mix area does, with
    no viewport to grow. Like the main content it hands
    the session to the panels every 100 ms while no box is up: to the
    selector and the mixer when the session moved (or on every tenth tick),
    to the save-and-export panel every time. Message thread only. */
class RigPanels : public SlotEditor::Host,
                  private juce::Timer
{
public:
    static constexpr int refreshPeriodMs = 100;

    RigPanels (TavrinSession& sessionToShow, const SelectMixPanels& panelsToShow) : faces (panelsToShow), session (sessionToShow) { startTimer (refreshPeriodMs); }
    ~RigPanels() override { stopTimer(); }

    const SelectMixPanels faces;

    /** Every panel reads the session now, as on a tick when it has moved. */
    void refresh()
    {
        readSession();
        faces.saveExport.refresh (session);
    }

    int countOpenDrawers() const { return (int) std::count (drawers.begin(), drawers.end(), true); }

    // SlotEditor::Host
    bool isSlotToolsOpen (int slot) const override { return isMixerSlot (slot) && drawers[(size_t) slot]; }

    void showSlotTools (int slot, bool open) override
    {
        // A drawer already in that state must not move the rows below again.
        if (! isMixerSlot (slot) || drawers[(size_t) slot] == open)
            return;
        drawers[(size_t) slot] = open;
        faces.selector.animateSlotTools (slot, open);
        faces.mixer.moveStripsBelow (slot, open);
    }

    void showAllDrawersClosed() override { drawers.fill (false); }

private:
    static bool isMixerSlot (int slot) { return slot >= 0 && slot < TavrinSession::numMixerSlots; }

    void readSession()
    {
        faces.mixer.refreshFromSession (&session);
        faces.selector.refreshFromSession (session);
    }

    void timerCallback() override
    {
        if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
            return;
        if (sessionRead.isDue (session.getRevision()))
            readSession();
        faces.saveExport.refresh (session);
    }

    TavrinSession& session;
    SessionRefreshGate sessionRead;
    std::array<bool, TavrinSession::numMixerSlots> drawers {};

    JUCE_DECLARE_NON_COPYABLE (RigPanels)
};
