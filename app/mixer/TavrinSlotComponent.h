#pragma once

#include "app/connection/DeviceActivity.h"
#include "app/contracts/SelectorHost.h"
#include "app/mixer/IRImporter.h"
#include "app/mixer/SlotEditor.h"
#include "ir/engine/SlotParameters.h"
#include "widgets/CachedNumberText.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBRotaryKnob.h"
#include "widgets/skin/SkinTable.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** One row of the selector: the IR in one mixer slot of the session with its
    controls (LOAD, Send, Metadata, remove, the name and the Lumaspan mark) and,
    in the drawer below, the processing mode and the dephase knob. It keeps no
    copy of the IR: every change goes to the slot editor or the host, and comes
    back through the selector's refresh.

    Files reach the slot from its chooser, from the desktop and from the IR
    browser (the files the drag carries); the importer reads, reports and
    places them from this slot on. Its Send
    button follows the unit's activity: it is offered while the link is up and
    no image or cab-name transfer runs.

    Message thread only. */
class TavrinSlotComponent : public juce::Component,
                            public juce::Button::Listener,
                            public juce::ChangeListener,
                            public juce::Label::Listener,
                            public juce::ChangeBroadcaster,
                            public juce::FileDragAndDropTarget,
                            public juce::DragAndDropTarget,
                            private DeviceActivity::Listener,
                            private juce::FocusChangeListener
{
public:
    /** The row that stays in view with the drawer closed; files dropped below
        it (on an open drawer) are reported but not placed. */
    static constexpr int dropAreaWidth = 268;
    static constexpr int dropAreaHeight = 64;
    static constexpr int selectorKind = 1;
    static constexpr const char* transferCompleteText = "Transfer complete!";
    static constexpr const char* emptyNameText = "You must enter a new name for the IR.";
    static constexpr const char* metadataTitle = "IR Metadata";
    static constexpr const char* missingPrefix = "Missing: ";
    static constexpr const char* unreadablePrefix = "Unreadable: ";

    /** The widgets the skin's "SlotSkin" section makes; the slot's own number
        of the eight it holds is read beside them. */
    static const SkinTable<TavrinSlotComponent>& skinTable();
    /** The symbol face draws the send arrow at U+00C7; in UTF-8. */
    static constexpr const char* sendGlyph = "\xc3\x87";

    TavrinSlotComponent (SelectorHost* host, const ToolBasics& basics, DeviceActivity& activity, SlotEditor& slots, IRImporter& importer, int slotIndex);
    ~TavrinSlotComponent() override;

    int getSlotIndex() const { return slotIndex; }

    /** Shows the session slot: its name, mark, mode, dephase and buttons. An
        empty slot with a missing path shows that the session's IR there was
        not found or, when unreadable, found but not read. */
    void updateFromSession (const SlotParameters& parameters, bool hasMetadata, bool nameEditable, const juce::String& missingPath, bool unreadable);
    /** A closed drawer lies under the next slot: its knob gives up the keys. */
    void setToolsOpen (bool open);
    /** The bubble at the Send button, only when that button started the transfer. */
    void showTransferMessage (const juce::String& text);
    void setSelection (int slot, int kind);
    void clearSelection();
    void forgetSendSource() { sendSource = nullptr; }

    // Loading ---------------------------------------------------------------------

    /** LOAD's chooser; the files chosen there are imported from this slot on. */
    void browseForIRs();
    /** Dropped files, placed only when the drop point lies on the row (or
        when they fill all eight slots). */
    void importFiles (const juce::StringArray& files, int x, int y);

    /** The parameter the arrow keys step, which the slot rings; null when none is. */
    juce::Component* getSelectedWidget() const { return selectedWidget; }
    bool isBusy() const { return busy; }
    bool isLoaded() const { return loaded; }

    /** The processing-mode menu's choice (1 None, 2 Auto Trim, 3 Min Phase). */
    void chooseProcessingMode (ProcessingMode mode);
    /** Enabled, the knob shows the stored dephase; disabled, it shows 0. */
    void setDephaseEnabled (bool enabled);

    void paint (juce::Graphics& g) override;
    /** The selection frame, on the selected widget's own edge while it holds
        the keys: inside its focus ring, where no drawer or slot cuts it. */
    void paintOverChildren (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void labelTextChanged (juce::Label* label) override;

    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

private:
    void loadSkin();

    /** The processing mode and smoothing the session holds for a slot that
        holds an IR or misses one (held); they can be changed only while it
        holds an IR. An empty slot shows no mode. */
    void showProcessing (const SlotParameters& parameters, bool held);
    void showEmpty (const juce::String& missingPath, bool unreadable);
    /** The remove button is a stop for the keyboard only while it has something to remove. */
    void setRemovable (bool removable);
    void showName (const juce::String& name, const juce::String& path, bool nameEditable);
    void showDephase (double value);
    void dephaseKnobChanged();
    void selectParameter (juce::Component* widget);
    void drawSelectionFrame (juce::Graphics& g, juce::Component& widget) const;
    void globalFocusChanged (juce::Component*) override;
    void showProcessingModeMenu();
    void renameIR();
    void sendSlotToDevice();
    void editMetadata();
    void metadataEdited();
    /** Send works for a loaded slot while a unit is linked and no transfer runs. */
    void updateSendButton();

    // DeviceActivity::Listener
    void deviceLinkChanged() override;
    void deviceTransfersChanged() override;
    void deviceTransactionFailed() override;
    void imageSendEnded() override;

    SelectorHost* host = nullptr;
    const ToolBasics basics;
    SlotEditor& slots;
    IRImporter& importer;
    DeviceActivity& activity;
    const int slotIndex;

    std::unique_ptr<ZEBPaintedButton> browseButton, sendButton, metadataButton;
    std::unique_ptr<ZEBLabelComponent> nameLabel, processingModeLabel, processingModeText;
    std::unique_ptr<ZEBDrawableButton> removeButton, lumaspanIcon, processingModeArrow;
    std::unique_ptr<ZEBRotaryKnob> dephaseKnob;
    PlacedSkinImage background, slotNumber, divider;

    double dephaseValue = 0.0;
    CachedNumberText dephaseText;
    bool loaded = false;
    bool connected = false;
    bool busy = false;
    bool toolsOpen = false;
    ZEBPaintedButton* sendSource = nullptr;
    juce::Component* selectedWidget = nullptr;
    int selectedSlot = -1;
    int selectionKind = 0;
    juce::Rectangle<int> dropArea { 0, 0, dropAreaWidth, dropAreaHeight };

    juce::BubbleMessageComponent bubble;
    BubbleSkinProperties bubbleStyle;
    std::unique_ptr<MetadataEditorPanel> metadataEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinSlotComponent)
};
