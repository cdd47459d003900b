#pragma once

#include "app/content/MixerOwnerLink.h"
#include "app/export/SaveExportDialog.h"
#include "ir/engine/TavrinProcessing.h"
#include "tests/app/PanelRigParts.h"

/** The save-and-export panel alone, placed and built from the program's
    skin as the main content places it, on a real session, mix engine and
    transaction engine with no unit linked. The panel's host records the
    scratch-pad menus and the commands asked for and gives a cab picker that never shows;
    stand-ins take the selector's and the mixer's parts. Like the main content, the rig hands the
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

    ~SaveExportPanelRig() override { processing.stopProcessing(); }

    SkinnedLook look;
    AppPreferences preferences;
    UnlinkedUnit unit;
    MixerOwnerLink owner { preferences, unit.communicator };
    TavrinSession session { &owner };
    TavrinProcessing processing;
    RecordingLiveSink liveSink;
    AbsentCabPicker cabPicker;
    // Made with the slot editor below it, as the program makes it.
    SaveExportDialog saveExport { *this, SaveExportDialog::Parts { { preferences, look.skin, *this }, unit.communicator, unit.activity, processing }, slots };
    FixturePanelSet standIns;
    RigPanels panels { session, { standIns.selector, standIns.mixer, saveExport } };
    SlotEditor slots { session, processing, preferences, panels.faces, panels };
    // Null when the skin has no place for it.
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
        panel = &saveExport;
        panel->initialise (image);
        panel->loadSkin();
        panel->setBounds (look.skin.readPanelBox (*widget).bounds.withSize (image.getWidth(), image.getHeight()));
    }

    // SaveExportDialog::Host
    void showScratchpadMenu (juce::Label*, juce::Component* requester) override { scratchpadMenuRequesters.add (requester); }
    CabPickerPanel& getCabPicker() override { return cabPicker; }
    void invokeCommand (int commandId) override { commands.add (commandId); }

    JUCE_DECLARE_NON_COPYABLE (SaveExportPanelRig)
};
