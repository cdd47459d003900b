#pragma once

#include "app/content/MixerOwnerLink.h"
#include "app/export/SaveExportDialog.h"
#include "ir/engine/TavrinProcessing.h"
#include "tests/app/PanelRigParts.h"

/** The save-and-export panel alone, made from the program's skin as the main
    content makes it, on a real session, mix engine and transaction engine
    with no unit linked. The panel's host records the scratch-pad menus and
    the commands asked for; no other panel is made. Like the main content, the rig hands the
    session to the panel every 100 ms while no box is up. Message thread only;
    make it inside a test home. */
class SaveExportPanelRig : private SaveExportDialog::Host,
                           private CommCommandSink
{
public:
    SaveExportPanelRig()
    {
        processing.startProcessing (session, owner, &liveSink);
        makePanel();
    }

    ~SaveExportPanelRig() override
    {
        // Before the slot editor it edits.
        panels.widgets = {};
        processing.stopProcessing();
    }

    SkinnedLook look;
    AppPreferences preferences;
    UnlinkedUnit unit;
    MixerOwnerLink owner { preferences, unit.communicator };
    TavrinSession session { &owner };
    TavrinProcessing processing;
    RecordingLiveSink liveSink;
    RigPanels panels { session };
    SlotEditor slots { session, processing, preferences, panels.widgets, panels };
    SaveExportDialog* panel = nullptr;
    juce::Array<juce::Component*> scratchpadMenuRequesters;
    juce::Array<int> commands;

private:
    void makePanel()
    {
        auto* widget = look.mainWidget ("SaveExportBox");
        if (widget == nullptr)
            return;
        const auto image = look.skin.readImage (*widget, "icon");
        SaveExportDialog::Host& host = *this;
        panel = &makeOwnedPanel<SaveExportDialog> (panels.widgets.saveExport, host, SaveExportDialog::Parts { { preferences, look.skin, *this }, unit.communicator, unit.activity, processing }, slots, nullptr);
        panel->initialise (image);
        panel->loadSkin();
        panel->setBounds (look.skin.readPanelBox (*widget).bounds.withSize (image.getWidth(), image.getHeight()));
    }

    // SaveExportDialog::Host
    void showScratchpadMenu (juce::Label*, juce::Component* requester) override { scratchpadMenuRequesters.add (requester); }
    void invokeCommand (int commandId) override { commands.add (commandId); }

    JUCE_DECLARE_NON_COPYABLE (SaveExportPanelRig)
};
