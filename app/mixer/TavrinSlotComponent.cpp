/*
 * Runs one IR slot: it shows the session's state for that slot and turns clicks, edits and drops
 * into calls on the slot editor, the importer or the command sink. State comes in through
 * updateFromSession, which the owner calls after a change; device callbacks set the connected and
 * busy flags, which together with the loaded flag decide whether the send button works. The
 * controls come from the skin and may be absent, so most methods test for null before using one.
 * The selection frame depends on the slot and kind last given to setSelection, on the selected
 * widget and on the keyboard focus.
 */
#include "app/mixer/TavrinSlotComponent.h"

#include "app/boxes/AlertBoxes.h"
#include "app/contracts/CommandPerformer.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/CommandTables.h"
#include "app/ground/DialogLaunch.h"
#include "app/ground/StoredNameInputFilter.h"
#include "app/mixer/SelectionFrame.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/engine/TavrinSession.h"
#include "widgets/list/ListDrag.h"
#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinnedControls.h"

namespace
{
// Limits for the name field's input filter. The shorter one applies until a file is shown and to
// .syx files, the longer one to .ir and .irx files; the shorter one also decides when a name gets
// a tooltip.
constexpr int syxNameLength = 31;
constexpr int irNameLength = 64;

// The menu finds the mode to tick by comparing the label's text with these strings, so no two
// modes may share one.
juce::String modeText (ProcessingMode mode)
{
    switch (mode)
    {
        case ProcessingMode::none:
            return "None";
        case ProcessingMode::autoTrim:
            return "Auto Trim";
        case ProcessingMode::minimumPhase:
            return "Min Phase";
    }
    // Reached only by a number outside the three modes, which then shows as empty text.
    return {};
}

// The menu's item ids are the modes' numbers.
int menuId (ProcessingMode mode)
{
    return static_cast<int> (mode);
}

// The same index serves as the metadata's field id and as the place in the editor's values;
// metadataEdited relies on this when it writes the values back.
MetadataEditorPanel::Values editorValues (const IRMetadata& metadata)
{
    MetadataEditorPanel::Values values;
    for (int id = 0; id < MetadataEditorPanel::numValues; ++id)
        values[(size_t) id] = metadata.getField (id);
    return values;
}
} // namespace

TavrinSlotComponent::TavrinSlotComponent (SelectorHost* hostToUse, const ToolBasics& basicsToUse, DeviceActivity& activityToFollow, SlotEditor& slotEditor, IRImporter& irImporter, int index)
    : host (hostToUse),
      basics (basicsToUse),
      slots (slotEditor),
      importer (irImporter),
      activity (activityToFollow),
      slotIndex (index)
{
    setOpaque (false);
    addChildComponent (bubble);
    bubble.setAlwaysOnTop (true);
    // The slot below covers this one's lower part: the bubble opens beside the button.
    bubble.setAllowedPlacement (juce::BubbleComponent::left | juce::BubbleComponent::right);

    juce::Desktop::getInstance().addFocusChangeListener (this);
    // Without a host the slot neither follows the device nor loads a skin. The focus listener is
    // already registered by then, which is why the destructor removes it in both cases.
    if (host == nullptr)
        return;
    activity.addListener (this);
    // A listener hears only of later changes, so the present state is fetched here once. The skin
    // is not loaded yet; updateSendButton allows for the missing button.
    deviceLinkChanged();
    deviceTransfersChanged();
    loadSkin();
}

TavrinSlotComponent::~TavrinSlotComponent()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    activity.removeListener (this);
}

// Skin -------------------------------------------------------------------------

const SkinTable<TavrinSlotComponent>& TavrinSlotComponent::skinTable()
{
    using D = TavrinSlotComponent;
    using K = SkinKind;
    using O = SkinOption;
    // Built on the first call and shared by all slots. The lambdas therefore capture nothing and
    // reach their slot through the d argument.
    static const SkinTable<D> table {
        "SlotSkin",
        {
            { "background", K::record, &D::background, nullptr, [] (D& d, auto&, auto&)
              { d.setSize (d.background.image.getWidth(), d.background.image.getHeight()); } },
            { "divider", K::record, &D::divider },
            { "Browse", K::paintedButton, &D::browseButton },
            { "Send", K::paintedButton, &D::sendButton, sendGlyph, O::disabled },
            { "Metadata", K::paintedButton, &D::metadataButton, nullptr, O::hidden | O::disabled },
            // The remove button becomes a keyboard stop once the slot holds something.
            { "RemoveIR", K::button, &D::removeButton, nullptr, O::noKeyboardFocus },
            { "LumaspanIcon", K::picture, &D::lumaspanIcon, nullptr, O::hidden },
            { "processingModeDropdown", K::picture, &D::processingModeArrow },
            { "IRName", K::label, &D::nameLabel, nullptr, [] (D& d, auto& s, auto& e)
              {
                  // A starting filter for a slot without a file; showName puts in the one that
                  // suits the loaded file's type.
                  d.nameLabel->setInputFilter (std::make_unique<StoredNameInputFilter> (syxNameLength));
                  applyEditableNameSkin (*d.nameLabel, s.readEditableNameProperties (e));
                  d.nameLabel->addListener (&d);
              } },
            { "processingModeLabel", K::squeezedLabel, &D::processingModeLabel, "Processing Mode" },
            { "processingModeDropdownLabel", K::squeezedLabel, &D::processingModeText, nullptr, [] (D& d, auto&, auto&)
              {
                  // Any change event from this label opens the mode menu: changeListenerCallback
                  // checks no event code for it.
                  d.processingModeText->enableMouseDownEvents();
                  d.processingModeText->addChangeListener (&d);
              } },
            { "dephaseKnob", K::knob, &D::dephaseKnob, nullptr, [] (D& d, auto&, auto&)
              {
                  d.dephaseKnob->setUnit (0);
                  d.dephaseKnob->setValue (0.0f, juce::String (0.0, 2));
              } },
            { "bubbleMessage", K::record, &D::bubbleStyle },
        },
    };
    return table;
}

void TavrinSlotComponent::loadSkin()
{
    const auto* section = bindSkin (*this, &basics.skin, skinTable());
    if (section == nullptr)
        return;
    // Each slot shows its own number of the eight the section holds.
    if (auto* number = section->getChildByAttribute ("name", "SlotNumber" + juce::String (slotIndex + 1)))
    {
        // Slot indexes start at 0 and the skin's names at 1, so slot 0 takes "SlotNumber1".
        const auto box = basics.skin.readPanelBox (*number);
        slotNumber = { box.image, box.bounds.getPosition() };
    }
    // The new controls do not know the drawer's state yet. Without this they would take clicks
    // while the drawer is closed.
    setToolsOpen (toolsOpen);
}

// Showing the session ----------------------------------------------------------

void TavrinSlotComponent::updateFromSession (const SlotParameters& parameters, bool hasMetadata, bool nameEditable, const juce::String& missingPath, bool unreadable)
{
    // A missing IR counts as held, so its mode and dephase stay on show although its path is empty
    // and the rest of the slot is drawn as empty.
    showProcessing (parameters, parameters.path.isNotEmpty() || missingPath.isNotEmpty());
    if (parameters.path.isEmpty())
    {
        showEmpty (missingPath, unreadable);
        return;
    }

    // Has to be set before updateSendButton runs at the end, as that method reads it.
    loaded = true;
    setRemovable (true);
    showName (parameters.name, parameters.path, nameEditable);
    if (lumaspanIcon != nullptr)
        lumaspanIcon->setVisible (parameters.isWavSource);

    if (metadataButton != nullptr)
    {
        metadataButton->setVisible (hasMetadata);
        metadataButton->setEnabled (hasMetadata);
    }
    updateSendButton();
}

void TavrinSlotComponent::showProcessing (const SlotParameters& parameters, bool held)
{
    if (! held)
    {
        if (processingModeText != nullptr)
            processingModeText->setText ({}, juce::dontSendNotification);
        // Forgets the former IR's value as well, so that enabling the knob later cannot bring it
        // back.
        dephaseValue = 0.0;
        showDephase (dephaseValue);
        return;
    }

    const auto mode = parameters.processingMode;
    if (processingModeText != nullptr)
        processingModeText->setText (modeText (mode), juce::dontSendNotification);
    // Goes before setDephaseEnabled, which shows this field when it enables the knob and 0 when it
    // disables it.
    dephaseValue = parameters.dephase;
    const bool minimumPhase = mode == ProcessingMode::minimumPhase;
    // For a missing IR in minimum phase this disables the knob and shows 0.00; the call below then
    // replaces the 0.00 with the stored value.
    setDephaseEnabled (minimumPhase && parameters.path.isNotEmpty());
    // A slot whose IR is missing shows its smoothing, dimmed.
    if (minimumPhase)
        showDephase (dephaseValue);
}

void TavrinSlotComponent::showEmpty (const juce::String& missingPath, bool unreadable)
{
    // Set before updateSendButton, which then disables the button whatever the device is doing.
    loaded = false;
    // A missing IR stays named in the slot until the remove button lets it go.
    setRemovable (missingPath.isNotEmpty());
    // An open editor keeps its text, tooltip and editable state; the refresh that follows the edit
    // brings them up to date.
    if (nameLabel != nullptr && ! nameLabel->isBeingEdited())
    {
        // The file's name says which IR to find; the tooltip says where it
        // was, which may be a path of another system.
        const auto fileName = fileNameOfAnySystemPath (missingPath);
        const auto* prefix = unreadable ? unreadablePrefix : missingPrefix;
        nameLabel->setText (missingPath.isEmpty() ? juce::String() : prefix + fileName, juce::dontSendNotification);
        nameLabel->setTooltip (missingPath);
        nameLabel->setEditable (false);
    }
    if (lumaspanIcon != nullptr)
        lumaspanIcon->setVisible (false);
    if (metadataButton != nullptr)
    {
        metadataButton->setVisible (false);
        metadataButton->setEnabled (false);
    }
    updateSendButton();
}

void TavrinSlotComponent::setRemovable (bool removable)
{
    if (removeButton == nullptr)
        return;
    // Noted before the button stops wanting the focus, so the decision below rests on where the
    // keys were when the slot was emptied.
    const bool hadFocus = removeButton->hasKeyboardFocus (false);
    removeButton->setWantsKeyboardFocus (removable);
    // Emptied by its own remove button: the keys go on from the slot's LOAD.
    if (! removable && hadFocus && browseButton != nullptr)
        browseButton->grabKeyboardFocus();
}

void TavrinSlotComponent::showName (const juce::String& name, const juce::String& path, bool nameEditable)
{
    // The refresh must not close an editor the user is typing in.
    if (nameLabel == nullptr || nameLabel->isBeingEdited())
        return;

    // Trailing spaces are cut for display only. The tooltip test below counts the untrimmed name:
    // 31 characters give no tooltip, 32 give one with the full name.
    nameLabel->setText (name.trimEnd(), juce::dontSendNotification);
    nameLabel->setTooltip (name.length() > syxNameLength ? name : juce::String());

    // The filter follows the file's type and is in place before the label becomes editable, so
    // typing is held to that type's length from the first character.
    const auto extension = juce::File (path).getFileExtension();
    if (extension == ".syx")
        nameLabel->setInputFilter (std::make_unique<StoredNameInputFilter> (syxNameLength));
    else if (extension == ".ir" || extension == ".irx")
        nameLabel->setInputFilter (std::make_unique<StoredNameInputFilter> (irNameLength));

    // A double-click opens the editor, a single click does not. The last argument makes a loss of
    // focus keep the typed text instead of discarding it.
    nameLabel->setEditable (false, nameEditable, false);
}

void TavrinSlotComponent::updateSendButton()
{
    // Three independent sources feed this: the session sets loaded, the link sets connected and
    // the transfers set busy. Whichever changes must call this method afterwards.
    if (sendButton != nullptr)
        sendButton->setEnabled (loaded && connected && ! busy);
}

void TavrinSlotComponent::deviceLinkChanged()
{
    connected = activity.isLinked();
    if (! connected)
    {
        // A lost link ends the transfer as far as this slot is concerned. With the source cleared,
        // a later completion shows no bubble here.
        busy = false;
        sendSource = nullptr;
    }
    updateSendButton();
}

void TavrinSlotComponent::deviceTransfersChanged()
{
    // Reading the cab names blocks sending just as a running send does.
    busy = activity.isSending() || activity.isReadingCabNames();
    updateSendButton();
}

void TavrinSlotComponent::deviceTransactionFailed()
{
    forgetSendSource();
}

void TavrinSlotComponent::imageSendEnded()
{
    // A send that ended in another way shows no message here. showTransferMessage then decides
    // whether this slot started the send.
    if (activity.getLastSendResult() == DeviceActivity::SendResult::done)
        showTransferMessage (transferCompleteText);
}

// Dephase ----------------------------------------------------------------------

void TavrinSlotComponent::showDephase (double value)
{
    // The pointer takes a share of the range and the text the value itself: half of maxDephase
    // puts the pointer at 0.5. Values outside the range are shown at its nearer end.
    const auto shown = juce::jlimit (0.0, SlotParameters::maxDephase, value);
    if (dephaseKnob != nullptr)
        dephaseKnob->setValue ((float) (shown / SlotParameters::maxDephase), dephaseText.of (shown, [] (double v)
                                                                                             { return juce::String (v, 2); }));
}

void TavrinSlotComponent::setDephaseEnabled (bool enabled)
{
    if (dephaseKnob == nullptr)
        return;
    dephaseKnob->setEnabled (enabled);
    // Disabling shows 0 but leaves dephaseValue alone, so going to another mode and back to
    // minimum phase shows the earlier value again.
    showDephase (enabled ? dephaseValue : 0.0);
}

void TavrinSlotComponent::dephaseKnobChanged()
{
    if (! dephaseKnob->isEnabled())
        return;

    // Steps count from the session's value, not from what the knob shows, so display rounding
    // cannot add up over many steps.
    const auto current = slots.getSlotDephase (slotIndex);
    // Holds stepped and typed values to the range: 0.4 less 1.0 gives -0.6, which becomes 0.0.
    const auto clamp = [] (double v)
    { return juce::jlimit (0.0, SlotParameters::maxDephase, v); };

    double value = current;
    bool store = true;
    switch (dephaseKnob->getEventCode())
    {
        case ZEBEffectParam::valueDragged:
            // The drag has already placed the pointer, so the value is worked out from it and only
            // the text is renewed.
            value = SlotParameters::maxDephase * dephaseKnob->getNormalisedValue();
            dephaseKnob->setValueText (juce::String (value, 2));
            break;
        case ZEBEffectParam::stepUpSmall:
            value = clamp (current + 1.0);
            break;
        case ZEBEffectParam::stepUpLarge:
            value = clamp (current + 0.1);
            break;
        case ZEBEffectParam::stepDownSmall:
            value = clamp (current - 1.0);
            break;
        case ZEBEffectParam::stepDownLarge:
            value = clamp (current - 0.1);
            break;
        case ZEBEffectParam::doubleClicked:
            value = 0.0;
            break;
        case ZEBEffectParam::valueTyped:
            value = clamp (dephaseKnob->getFloatValue());
            break;
        default:
            // Other events, such as the pressed event of a plain click, change no value but still
            // select the knob at the end.
            store = false;
            break;
    }

    if (store)
    {
        // Steps, typed values and the double-click have not moved the pointer to the final value;
        // after a drag it is there already.
        if (dephaseKnob->getEventCode() != ZEBEffectParam::valueDragged)
            showDephase (value);
        // Kept in step with the session so that a later setDephaseEnabled shows the new value
        // without waiting for a refresh.
        dephaseValue = value;
        slots.setSlotDephase (slotIndex, value);
    }
    selectParameter (dephaseKnob.get());
}

void TavrinSlotComponent::setToolsOpen (bool open)
{
    // Remembered even when no control exists yet; loadSkin calls this method again with the stored
    // state once the controls are made.
    toolsOpen = open;
    // A closed drawer lies under the next slot, out of sight: nothing in it takes a click.
    // Nor does it keep the keys.
    for (auto* control : { static_cast<juce::Component*> (dephaseKnob.get()), static_cast<juce::Component*> (processingModeArrow.get()), static_cast<juce::Component*> (processingModeText.get()) })
        if (control != nullptr)
        {
            // The second argument covers child components too, and the focus test below includes
            // them for the same reason: a value field inside the knob must not go on taking keys
            // out of sight.
            control->setInterceptsMouseClicks (open, open);
            if (! open && control->hasKeyboardFocus (true))
                control->giveAwayKeyboardFocus();
        }
}

// Selection --------------------------------------------------------------------

void TavrinSlotComponent::selectParameter (juce::Component* widget)
{
    // While a value is being typed, the knob is or becomes the selected widget, whichever widget
    // was asked for, and the focus is not moved, since moving it would take the keys from the
    // field. Otherwise the given widget is selected and focused; null just clears the selection.
    const bool entryOpen = dephaseKnob != nullptr && dephaseKnob->isTextEntryActive();
    if (! (entryOpen && selectedWidget == dephaseKnob.get()))
    {
        selectedWidget = entryOpen ? dephaseKnob.get() : widget;
        // The selected control takes the arrow keys.
        if (! entryOpen && selectedWidget != nullptr)
            selectedWidget->grabKeyboardFocus();
        repaint();
    }
    // Reported even when the selected widget stays the same, because the session's selection may
    // be on another slot or kind.
    slots.setSelectedSlot (slotIndex, selectorKind);
}

void TavrinSlotComponent::setSelection (int slot, int kind)
{
    // The values are stored for any slot, not just this one. paintOverChildren compares them with
    // this slot's own index and kind, so a selection elsewhere makes the frame here vanish.
    selectedSlot = slot;
    selectionKind = kind;
    repaint();
}

void TavrinSlotComponent::clearSelection()
{
    // Leaves the stored slot and kind as they are; without a widget no frame is drawn anyway.
    selectedWidget = nullptr;
    repaint();
}

void TavrinSlotComponent::paint (juce::Graphics& g)
{
    if (g.getClipBounds().isEmpty())
        return;
    // The order matters, as the number and divider are drawn over the background. Slot 0 has no
    // slot before it and so gets no divider.
    for (auto* placed : { &background, &slotNumber, &divider })
        if (placed->image.isValid() && (placed != &divider || slotIndex != 0))
            g.drawImageAt (placed->image, placed->position.x, placed->position.y);
}

void TavrinSlotComponent::paintOverChildren (juce::Graphics& g)
{
    // The frame marks the control that holds the keys: once Tab or a click
    // takes them elsewhere, it goes, so one control looks current.
    if (selectedSlot != slotIndex || selectionKind != selectorKind || selectedWidget == nullptr || ! selectedWidget->hasKeyboardFocus (true))
        return;
    // With the drawer closed the knob lies under the next slot.
    if (toolsOpen || selectedWidget != dephaseKnob.get())
        drawSelectionFrame (g, *selectedWidget);
}

void TavrinSlotComponent::globalFocusChanged (juce::Component*)
{
    // The frame is drawn only while the widget has the focus, and the focus can move between
    // components that never tell this slot, so each change asks for a new drawing.
    if (selectedWidget != nullptr)
        repaint();
}

void TavrinSlotComponent::drawSelectionFrame (juce::Graphics& g, juce::Component& widget) const
{
    // The bounds are relative to the widget's parent, so this fits widgets that are direct
    // children of the slot.
    if (widget.isVisible())
        SelectionFrame::draw (g, widget.getBounds());
}

// Processing mode --------------------------------------------------------------

void TavrinSlotComponent::showProcessingModeMenu()
{
    // Goes before the menu opens, so no parameter stays selected while a mode is being chosen.
    basics.commands.invokeCommand (CommandIds::clearSelectedParameter);

    // The mode the slot shows is ticked.
    juce::PopupMenu processingModeMenu;
    for (auto mode : { ProcessingMode::none, ProcessingMode::minimumPhase, ProcessingMode::autoTrim })
        processingModeMenu.addItem (menuId (mode), modeText (mode), true, processingModeText->getText() == modeText (mode));
    // The call returns at once and the choice comes later. The slot may be deleted while the menu
    // is open, hence the safe pointer, which is tested before anything else is used.
    processingModeMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (processingModeText.get()),
                                      [self = juce::Component::SafePointer<TavrinSlotComponent> (this)] (int choice)
                                      {
                                          // A dismissed menu reports 0. The number has to be
                                          // accepted as a mode before it is applied; the starting
                                          // value here is just a place for the result.
                                          auto mode = ProcessingMode::none;
                                          if (self != nullptr && processingModeFromNumber (choice, mode))
                                              self->chooseProcessingMode (mode);
                                      });
}

void TavrinSlotComponent::chooseProcessingMode (ProcessingMode mode)
{
    const bool minPhase = mode == ProcessingMode::minimumPhase;
    if (dephaseKnob != nullptr)
    {
        // Shows dephaseValue for minimum phase and 0 for the other modes.
        setDephaseEnabled (minPhase);
        // A disabled knob cannot be worked with the keys, so it gives up the selection and its
        // frame.
        if (! minPhase && selectedWidget == dephaseKnob.get())
        {
            selectedWidget = nullptr;
            repaint();
        }
    }
    if (processingModeText != nullptr)
        processingModeText->setText (modeText (mode), juce::dontSendNotification);

    // Comes after the display changes, so a refresh that this call sets off has the last word on
    // what the slot shows.
    slots.setSlotProcessingMode (slotIndex, mode);
}

// Name -------------------------------------------------------------------------

void TavrinSlotComponent::labelTextChanged (juce::Label* label)
{
    if (label == nameLabel.get())
        renameIR();
}

void TavrinSlotComponent::renameIR()
{
    const auto newName = nameLabel->getText();
    juce::String oldName;
    // Read before the rename, since it is what the label returns to if the new name is empty or
    // refused.
    slots.readSession().getSlotName ((unsigned) slotIndex, oldName);

    if (newName.isEmpty())
    {
        // The old name goes in before the editor opens, so the user starts from it. Setting it
        // without notification keeps labelTextChanged from calling this method again.
        nameLabel->setText (oldName, juce::dontSendNotification);
        nameLabel->showEditor();
        showErrorAlert (emptyNameText);
        return;
    }

    // On success the label already shows the typed name. On failure the old one returns, and an
    // alert appears only if the result carries a message.
    if (const auto result = slots.renameSlotIR (slotIndex, newName); result.failed())
    {
        nameLabel->setText (oldName, juce::dontSendNotification);
        if (result.getErrorMessage().isNotEmpty())
            showErrorAlert (result.getErrorMessage());
    }
}

// Buttons and events -----------------------------------------------------------

void TavrinSlotComponent::buttonClicked (juce::Button* button)
{
    // The remove commands are numbered by slot: slot 2 invokes removeIRFirst + 2. Nothing is
    // cleared here; the slot shows the outcome at its next update.
    if (button == removeButton.get())
        basics.commands.invokeCommand (CommandIds::removeIRFirst + slotIndex);
}

void TavrinSlotComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The buttons report other events through the same callback, so the source alone does not
    // prove a click.
    const auto isClick = [] (ZEBPaintedButton& button)
    { return button.getEventCode() == ZEBEffectParam::clicked; };

    // The skinned controls broadcast through their ZEBEffectParam base, so the cast makes the
    // comparison use that part of the object.
    if (dephaseKnob != nullptr && source == static_cast<ZEBEffectParam*> (dephaseKnob.get()))
        dephaseKnobChanged();
    else if (browseButton != nullptr && source == static_cast<ZEBEffectParam*> (browseButton.get()) && isClick (*browseButton))
        browseForIRs();
    else if (sendButton != nullptr && source == static_cast<ZEBEffectParam*> (sendButton.get()) && isClick (*sendButton))
    {
        // Marks this slot as the one that started the send, which showTransferMessage requires
        // before it shows the bubble. Set before the picker opens so the mark is there when the
        // send ends.
        sendSource = sendButton.get();
        sendSlotToDevice();
    }
    else if (metadataButton != nullptr && source == static_cast<ZEBEffectParam*> (metadataButton.get()) && isClick (*metadataButton))
        editMetadata();
    else if (processingModeText != nullptr && source == static_cast<ZEBEffectParam*> (processingModeText.get()))
        showProcessingModeMenu();
    else if (metadataEditor != nullptr && source == metadataEditor.get())
        metadataEdited();
}

void TavrinSlotComponent::sendSlotToDevice()
{
    const auto& session = slots.readSession();
    juce::String path, name;
    bool rawDump = false;
    {
        // One lock covers all three reads, so the path, name and dump flag belong to the same IR.
        // It is released before the picker is shown.
        const juce::ScopedLock sl (session.getLock());
        session.getSlotPath ((unsigned) slotIndex, path);
        session.getSlotName ((unsigned) slotIndex, name);
        rawDump = session.isSlotRawDump ((unsigned) slotIndex);
    }
    const auto extension = juce::File (path).getFileExtension();
    // The stored name is offered for .syx and .ir files that are not raw dumps. Anything else is
    // named after its file: "Room.wav" gives "Room".
    const bool namedInFile = (extension == ".syx" || extension == ".ir") && ! rawDump;
    host->getCabPicker().show (slotIndex, namedInFile ? name : juce::File (path).getFileNameWithoutExtension());
}

void TavrinSlotComponent::showTransferMessage (const juce::String& text)
{
    // Other slots can hear of the same transfer; those that did not start it have no source and
    // stop here.
    if (sendSource == nullptr || sendSource != sendButton.get())
        return;

    juce::AttributedString message;
    message.append (text, bubbleStyle.font, bubbleStyle.textColour);
    message.setJustification (juce::Justification::centred);
    bubble.setColour (juce::BubbleComponent::backgroundColourId, bubbleStyle.backgroundColour);
    bubble.setColour (juce::BubbleComponent::outlineColourId, bubbleStyle.backgroundColour);
    // The two false arguments keep the bubble up when the mouse is clicked and stop it from
    // deleting itself, which it must not do as a member of the slot.
    bubble.showAt (sendButton.get(), message, bubbleStyle.popTimeMs, false, false);
    // One send gives one message: a later completion needs a new click on the send button.
    sendSource = nullptr;
}

void TavrinSlotComponent::editMetadata()
{
    // Made when first opened: the eight slots' editors are many widgets that
    // a start does not show.
    if (metadataEditor == nullptr && host != nullptr)
    {
        // The host may return no editor; the pointer then stays null and the next opening asks
        // again.
        metadataEditor = host->createMetadataEditor();
        if (metadataEditor != nullptr)
            metadataEditor->addChangeListener (this);
    }
    if (metadataEditor == nullptr)
        return;

    IRMetadata metadata;
    slots.readSession().getSlotMetadata ((unsigned) slotIndex, metadata);
    // The editor is reused, so each opening fills it from the session again and drops whatever an
    // unaccepted edit left in it.
    metadataEditor->setValues (editorValues (metadata));

    // Centred on the main window, as every other box is.
    launchToolWindow (metadataTitle, metadataEditor->getComponent(), getTopLevelComponent(), [] {});
}

void TavrinSlotComponent::metadataEdited()
{
    // The editor also reports when it was not accepted, and the session is then left as it was.
    if (! metadataEditor->isAccepted())
        return;

    IRMetadata metadata;
    // The metadata is read afresh and only the editor's fields are replaced, so anything else it
    // holds goes back unchanged.
    slots.readSession().getSlotMetadata ((unsigned) slotIndex, metadata);
    auto values = editorValues (metadata);
    metadataEditor->getValues (values);
    for (int id = 0; id < MetadataEditorPanel::numValues; ++id)
        metadata.setField (id, values[(size_t) id]);
    slots.setSlotMetadata (slotIndex, metadata);
}

// Loading ----------------------------------------------------------------------

void TavrinSlotComponent::browseForIRs()
{
    importer.chooseAndImport (slotIndex);
}

void TavrinSlotComponent::filesDropped (const juce::StringArray& files, int x, int y)
{
    importFiles (files, x, y);
}

// The point is relative to this slot, as both kinds of drop supply it. Inside dropArea any number
// of files is taken; outside it the importer gets the stricter placement.
void TavrinSlotComponent::importFiles (const juce::StringArray& files, int x, int y)
{
    // Only a load that fills every slot may land from a drop on the drawer.
    importer.import (files, slotIndex, dropArea.contains (x, y) ? IRImporter::Placement::anyCount : IRImporter::Placement::onlyAll);
}

void TavrinSlotComponent::itemDropped (const SourceDetails& details)
{
    // A drag that yields no file names comes from something other than a file list and is ignored.
    const auto files = ListDrag::filesOf (details.description);
    if (! files.isEmpty())
        importFiles (files, details.localPosition.x, details.localPosition.y);
}
