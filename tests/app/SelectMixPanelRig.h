#pragma once

#include "app/contracts/SelectorHost.h"
#include "app/ground/CommandTables.h"
#include "app/mixer/ImportBoxes.h"
#include "app/mixer/MixDialog.h"
#include "app/mixer/SelectDialog.h"
#include "tests/app/PanelRigParts.h"
#include "tests/widgets/WidgetTestWindow.h"

/** The selector or the mixer alone, placed and built from the program's
    skin as the main content places it, on a real session and slot editor,
    with no mix engine running and no unit linked; the other panel is made
    but not placed, and a stand-in takes the save-and-export panel's part. The rig is the panel's host: it gives no
    cab picker and no metadata editor, and performs
    the slot commands a panel asks for as the command target does. The
    panel sits at its skin place, with room for every drawer, in a view as
    high as the skin's Select & Mix viewport, in a real window. Message
    thread only; make it inside a test home. */
class SelectMixPanelRig : private SelectorHost,
                          private CommCommandSink
{
public:
    enum class Panel
    {
        selector,
        mixer
    };

    explicit SelectMixPanelRig (Panel panel)
    {
        if (auto* viewport = look.mainWidget ("SelectorMixerViewport"))
            viewLook = look.skin.readViewportProperties (*viewport);
        if (panel == Panel::selector)
            makeSelector();
        else
            makeMixer();
        show();
    }

    ~SelectMixPanelRig() override
    {
        window.getContent().removeAllChildren();
        view.setViewedComponent (nullptr, false);
    }

    /** As the animation switch turns them off, for the panel's moves. */
    void switchAnimationsOff()
    {
        if (selector != nullptr)
            selector->setAnimationTime (0);
        if (mixer != nullptr)
            mixer->setAnimationTime (0);
    }

    /** The height the Select & Mix area shows of a panel: the viewport's, and
        a drawer's more for each open drawer. */
    int shownHeight() const { return viewLook.height + panels.countOpenDrawers() * MixerPanel::drawerHeight; }

    SkinnedLook look;
    AppPreferences preferences;
    UnlinkedUnit unit;
    PreferencesOwner owner { preferences };
    TavrinSession session { &owner };
    TavrinProcessing processing;
    AbsentCabPicker cabPicker;
    // Made with the slot editor and the importer below them, as the program makes them.
    SelectDialog selectorPanel { this, ToolBasics { preferences, look.skin, *this }, unit.activity, slots, importer };
    MixDialog mixerPanel { *this, look.skin, slots };
    FixtureSaveExport saveExport;
    RigPanels panels { session, { selectorPanel, mixerPanel, saveExport } };
    SlotEditor slots { session, processing, preferences, panels.faces, panels };
    ImportBoxes importBoxes;
    IRImporter importer { slots, preferences, importBoxes };
    // The panel the rig placed; null when it placed the other or the skin has none.
    SelectDialog* selector = nullptr;
    MixDialog* mixer = nullptr;
    juce::Viewport view;
    WidgetTestWindow window;

private:
    void makeSelector()
    {
        auto* widget = look.mainWidget ("SelectorBox");
        if (widget == nullptr)
            return;
        selector = &selectorPanel;
        selector->initialise();
        place (*selector, *widget);
        selector->loadSkin();
    }

    void makeMixer()
    {
        auto* widget = look.mainWidget ("MixerBox");
        if (widget == nullptr)
            return;
        mixer = &mixerPanel;
        place (*mixer, *widget);
        mixer->loadSkin();
        mixer->setSingleSoloMode (slots.isSingleSoloMode());
    }

    void place (juce::Component& panel, const juce::XmlElement& widget)
    {
        const auto box = look.skin.readPanelBox (widget).bounds;
        panel.setBounds (box.withHeight (box.getHeight() + TavrinSession::numMixerSlots * MixerPanel::drawerHeight));
        holder.setSize (panel.getRight(), panel.getBottom());
        holder.addAndMakeVisible (panel);
    }

    void show()
    {
        view.setScrollBarsShown (true, false);
        view.setScrollBarThickness (viewLook.scrollBarThickness);
        view.setWantsKeyboardFocus (false);
        view.setViewedComponent (&holder, false);
        view.setBounds (0, 0, holder.getWidth() + viewLook.scrollBarPadding, viewLook.height);
        window.getContent().setSize (view.getWidth(), view.getHeight());
        window.add (view);
    }

    // SelectorHost and CommCommandSink
    CabPickerPanel& getCabPicker() override { return cabPicker; }
    std::unique_ptr<MetadataEditorPanel> createMetadataEditor() override { return nullptr; }

    void invokeCommand (int commandId) override
    {
        using namespace CommandIds;
        const auto slotOf = [commandId] (int first, int count)
        { return commandId >= first && commandId < first + count ? commandId - first : -1; };
        if (const auto removed = slotOf (removeIRFirst, removeIRCommands); removed >= 0)
            slots.removeIR (removed, true);
        else if (const auto opened = slotOf (showIRToolsFirst, slotCommands); opened >= 0)
            panels.showSlotTools (opened, true);
        else if (const auto closed = slotOf (hideIRToolsFirst, slotCommands); closed >= 0)
            panels.showSlotTools (closed, false);
        else if (const auto kept = slotOf (unsoloOthersFirst, slotCommands); kept >= 0)
            slots.unsoloOthers (kept);
        else if (commandId == clearSelectedParameter)
            slots.clearSelectedParameter();
    }

    ViewportSkinProperties viewLook;
    juce::Component holder;

    JUCE_DECLARE_NON_COPYABLE (SelectMixPanelRig)
};
