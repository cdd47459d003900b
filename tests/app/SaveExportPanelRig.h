#pragma once

#include "app/connection/DeviceActivity.h"
#include "app/content/MixerOwnerLink.h"
#include "app/export/SaveExportDialog.h"
#include "app/ground/AppPreferences.h"
#include "app/look/TavrinLookAndFeel.h"
#include "app/mixer/SlotEditor.h"
#include "device/link/MidiProcessing.h"
#include "device/transactions/TavrinCommunicator.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"
#include "resources/EmbeddedSkin.h"
#include "tests/ir/engine/EngineTestSupport.h"
#include "widgets/skin/SkinManager.h"

/** The save-and-export panel alone, made from the program's skin as the main
    content makes it, on a real session, mix engine and transaction engine
    with no unit linked. The panel's host records the scratch-pad menus asked
    for; no other panel is made. Like the main content, the rig hands the
    session to the panel every 100 ms while no box is up. Message thread only;
    make it inside a test home. */
class SaveExportPanelRig : private SlotEditor::Host,
                           private SaveExportDialog::Host,
                           private juce::Timer
{
public:
    static constexpr int refreshPeriodMs = 100;

    SaveExportPanelRig()
    {
        // The program draws in the skin's look from the start.
        if (EmbeddedSkin::load (skin).wasOk())
            lookAndFeel.reloadSkin();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        processing.startProcessing (&liveSink, &owner);
        makePanel();
        startTimer (refreshPeriodMs);
    }

    ~SaveExportPanelRig() override
    {
        stopTimer();
        panel.reset();
        processing.stopProcessing();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    AppPreferences preferences;
    SkinManager skin;
    TavrinLookAndFeel lookAndFeel { skin };
    MidiProcessing deviceIO;
    TavrinCommunicator communicator { &deviceIO };
    DeviceActivity activity { communicator };
    MixerOwnerLink owner { session, preferences, communicator };
    TavrinSession session { &owner };
    TavrinProcessing processing;
    RecordingLiveSink liveSink;
    SlotEditor slots { session, processing, preferences, *this };
    std::unique_ptr<SaveExportDialog> panel;
    juce::Array<juce::Component*> scratchpadMenuRequesters;

private:
    void makePanel()
    {
        auto* section = skin.getSection ("MainSkin");
        if (section == nullptr)
            return;
        for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
            if (widget->getStringAttribute ("name") == "SaveExportBox")
            {
                const auto image = skin.readImage (*widget, "icon");
                SaveExportDialog::Host& host = *this;
                panel = std::make_unique<SaveExportDialog> (host, SaveExportDialog::Parts { communicator, activity, processing }, slots, nullptr);
                panel->initialise (image);
                panel->loadSkin();
                panel->setBounds (skin.readPanelBox (*widget).bounds.withSize (image.getWidth(), image.getHeight()));
            }
    }

    void timerCallback() override
    {
        if (panel != nullptr && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
            panel->refresh (session);
    }

    // SlotEditor::Host: the save panel is the only panel, and no drawer opens.
    SelectorPanel* getSelectDialog() override { return nullptr; }
    MixerPanel* getMixDialog() override { return nullptr; }
    SaveExportPanel* getSaveExportDialog() override { return panel.get(); }
    bool isSlotToolsOpen (int) const override { return false; }
    void showSlotTools (int, bool) override {}
    void showAllDrawersClosed() override {}

    // SaveExportDialog::Host
    AppPreferences* getPreferences() override { return &preferences; }
    SkinManager* getSkinManager() override { return &skin; }
    void showScratchpadMenu (juce::Label*, juce::Component* requester) override { scratchpadMenuRequesters.add (requester); }

    JUCE_DECLARE_NON_COPYABLE (SaveExportPanelRig)
};
