/*
 * Runs the capture page as a small state machine: the chosen mode and method, the name and the
 * capture flags decide which widgets are enabled. The skin table builds the widgets, then
 * refreshControls works out a ControlStates from the link, the running transactions and those
 * flags, and applyStates puts it on the widgets. Menus, buttons and label edits mostly change the
 * flags or send a command, and the next refresh shows the effect. Mode and method start at 0,
 * meaning not yet chosen, and the name and capture steps stay disabled until both are above 0.
 */
#include "tools/capture/IRCaptureDialog.h"

#include "app/boxes/AlertBoxes.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/CommandTables.h"
#include "app/ground/StoredNameInputFilter.h"
#include "base/ThreadCheck.h"
#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExBuilders.h"
#include "device/transactions/CommSinks.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBGraphComponent.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBOverlay.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/skin/SkinManager.h"

namespace
{
// The symbol face's Lumaspan mark.
constexpr juce::juce_wchar lumaspanMark = 209;

// One help entry, found by comparing the name of the clicked button with `button`.
struct HelpText
{
    // Must equal the widget name in the skin table, or the click finds no text.
    const char* button;
    // May hold "%c", which helpTextFor replaces with the symbol character when the text is looked
    // up.
    const char* text;
};

// The lookup walks the whole array and takes the first match, so the order is free and no end
// marker is needed.
const HelpText helpTexts[] = {
    { "deviceSelectQuestion", "Select your connected Vortan II from the list. A message will let you know if Tavrin connects successfully. If not, please ensure that your hardware is connected via USB to this computer and that current drivers are installed." },
    { "IRCaptureModeQuestion", "IRs can be captured in the Lumaspan%c format (preferred), or in Standard Vortan II (High/2048) format. Your selection here determines the format both of files saved on the connected Vortan II, and saved to disk (in step 6.)" },
    { "IRCaptureMethodQuestion", "Select an IR Capture Method. Each method requires different equipment and setup (see diagram at right.) The IR Capture Guide (link above) contains full details on both methods.\n\nNOTE: If this dropdown is grayed out and automatically set to \"Mic Only\" it means that the Vortan's firmware only supports this method of capturing an IR." },
    { "capturedIRNameQuestion", "Before you can capture an IR, you need to provide a NAME for it in this field (up to 31 characters). Type the name or press the \"Auto generate IR name\" button to have the name created based on some provided setup details." },
    { "testQuestion", "The TEST button plays a single sweep through your connected amp and cab so you can check wiring and set levels. To prevent accidental overload, begin with your power amp levels all the way down and increase them until the sweep can be heard loudly through the connected speaker with no distortion. Note: The OUTPUT LEVEL 2 knob on the Vortan controls the level of signal to the power amp.\n\nAdjust the input controls of your mic preamp for a \"healthy\" level from the connected microphone.\n\nThe INPUT 2 meter on your connected Vortan II shows the level of signal from the preamp to the Vortan. Use the preamp's output level controls together with the Vortan INPUT 2 level control (under I/O : INPUT on the hardware) to set levels. (A \"tickle\" of the red INPUT2 LED is OK.) Repeat the TEST sweep as needed until all levels are set appropriately." },
    { "captureQuestion", "With levels set correctly, press the CAPTURE button and quietly wait for the process to complete (~15 seconds). When an IR is captured, it is automatically sent to \"SCRATCHPAD 1\".\n\nTIP:  if you set the cab block(s) of current preset to use SCRATCHPAD 1 before beginning, you will be able to audition results immediately. If you like the result, move onto the next step, or make adjustments to mic position, blend, etc. and repeat the capture as desired." },
    { "sendToUserCabQuestion", "Tavrin can write IRs directly to the User Cab memory of the Vortan. When you use Tavrin to save an IR to a User Cab memory, it remains there indefinitely until you overwrite or otherwise remove it. TIP: Syncwick can transfer all Vortan User Cabs to your computer as individual files." },
    // One save writes two files: the .syx image for the connected unit and the .ir file.
    { "saveAsFileQuestion", "Saving your capture creates TWO files on your computer: one .syx for the connected Vortan -- plus a .IR file for use in Tavrin mixes." },
    { "sampleSetupDiagramQuestion", "This diagram shows a sample setup for capturing IRs with the method selected in Step 2 of this utility.\n\nVortan OUTPUT2 L generates a sweep into the amp, which powers the speaker. A mic on the speaker connects through a preamp to return signal to the Vortan II INPUT 2 L.\n\nMethod 1 requires a \"flat\" neutral power amp. With Method 2, ANY amp can be used, but you also need a special direct box to convert Speaker Level to Line Level. See the IR Capture Guide for details.\n\nThe level of the sweep is determined by the OUTPUT LEVEL 2 knob on the front of the Vortan. Carefully increase this and your amp's level until you hear the test through the speaker. It should sound loud -loud enough to \"push\" the speaker and eliminate background noise interference- but not loud enough to be uncomfortable or cause speaker distortion.\n\nThe front panel INPUT 2 LED meters of the Vortan II indicate the level of signal coming back to the Vortan through the mic and preamp. This should \"tickle\" the red LED. Adjust the preamp output level accordingly, and use INPUT 2 level on the INPUT page of the I/O menu of the Vortan for fine-tuning.\n\nPlease see the IR Capture Guide (link above) for full details on either setup." },
    { "frequencyPlotQuestion", "When an IR is captured, the result is plotted here. Note that this is a time-domain plot, which is different than the typical frequency response diagrams you are perhaps accustomed to seeing." },
};
} // namespace

// Keeps references to the host, the engine and the skin, so these must outlive the panel. The
// order of the body matters: the skin binding makes the widgets, the host then gets two of them,
// and the refresh comes last to put them all in their starting state.
IRCaptureDialog::IRCaptureDialog (const CaptureParts& parts, CaptureHost& hostToUse, const juce::Image& backgroundImage)
    : host (hostToUse),
      commands (parts.basics.commands),
      preferences (parts.basics.preferences),
      unit (parts.unit),
      capture (parts.capture),
      skinManager (parts.basics.skin),
      background (backgroundImage)
{
    saveFolder = juce::File (preferences.tools.irCaptureSaveDir);
    generatorState.loadNameDefaults (preferences);
    // Added without being made visible; showBubble brings it up when there is something to say.
    addChildComponent (bubble);
    // Keeps the bubble above the widgets, which the skin binding adds after it.
    bubble.setAlwaysOnTop (true);
    bindSizedSkin (*this, &skinManager, skinTable());
    // Needs the two labels, so it has to follow the skin binding.
    host.showLinkIn (deviceLabel.get(), statusLabel.get());
    capture.addListener (this);
    refreshControls();
}

// Both registrations are undone while the members still exist, so neither the engine nor the name
// generator can call into a panel that is being torn down.
IRCaptureDialog::~IRCaptureDialog()
{
    // The generator exists only if getNameGenerator was called, and only then was the panel
    // registered with it.
    if (nameGenerator != nullptr)
        nameGenerator->removeChangeListener (this);
    capture.removeListener (this);
}

// Later calls return the same chooser, which lives as long as the panel.
CabSlotChooser& IRCaptureDialog::getCabSlotChooser()
{
    if (cabSlotChooser == nullptr)
        cabSlotChooser = std::make_unique<CabSlotChooser> (&skinManager);
    return *cabSlotChooser;
}

// The null test also guards the registration, so the panel listens to its generator once, however
// often this is called.
IRMetaDataDlg& IRCaptureDialog::getNameGenerator()
{
    if (nameGenerator == nullptr)
    {
        nameGenerator = std::make_unique<IRMetaDataDlg> (IRMetaDataDlg::nameGeneratorLayout);
        nameGenerator->loadSkin (&skinManager);
        nameGenerator->addChangeListener (this);
    }
    return *nameGenerator;
}

// The panel keeps ownership of the label; the pointer is null if the skin binding made none.
juce::Label* IRCaptureDialog::getDeviceLabel() { return deviceLabel.get(); }

// Skin -------------------------------------------------------------------------

const SkinTable<IRCaptureDialog>& IRCaptureDialog::skinTable()
{
    using D = IRCaptureDialog;
    using K = SkinKind;
    // Built on the first call and shared by all panels. That works because the rows hold member
    // pointers and lambdas without captures: the panel being set up arrives as the argument `d`. A
    // row gives the skin element's name, its kind and the member to fill, then optionally a text
    // and a step to run on the new widget.
    static const SkinTable<D> table {
        sectionName,
        {
            { "irCaptureOverlay", K::overlay, &D::overlay, overlayText },
            { "capturedIRNameLabel", K::label, &D::nameField, enterNameText, [] (D& d, auto& s, auto& e)
              {
                  applyEditableNameSkin (*d.nameField, s.readEditableNameProperties (e));
                  // Holds typed names to the 31 characters the unit keeps.
                  d.nameField->setInputFilter (std::make_unique<StoredNameInputFilter> (maxNameLength));
                  // Edits arrive in labelTextChanged, which keeps nameValid up to date.
                  d.nameField->addListener (&d);
                  // Starts disabled; applyStates enables it once a mode and a method are chosen.
                  d.nameField->setEnabled (false);
              } },
            { "capturedIRNameGeneratorBtn", K::paintedPicker, &D::generatorButton },
            { "sampleSetupDiagramMethod1", K::record, &D::diagramMethod1 },
            { "sampleSetupDiagramMethod2", K::record, &D::diagramMethod2 },
            { "frequencyPlot", K::plot, &D::plot },
            { "bubbleMessage", K::record, &D::bubbleStyle },
            { "infoLabel1", K::label, &D::infoLabel1, "This utility allows you to capture User Cab Impulse Responses (IRs)." },
            { "infoLabel2", K::label, &D::infoLabel2, "See the" },
            { "infoLabel3", K::label, &D::infoLabel3, "for a fully detailed guide to this process." },
            { "IRCaptureGuideLinkLabel", K::label, &D::guideLink, "IR CAPTURE GUIDE", [] (D& d, auto&, auto&)
              {
                  d.guideLink->setMouseCursor (juce::MouseCursor::PointingHandCursor);
                  // The click reaches the panel's mouseDown with this label as the event
                  // component. The menu labels below are hooked up the same way; false leaves out
                  // clicks on child components.
                  d.guideLink->addMouseListener (&d, false);
              } },
            { "deviceSelectLabel", K::label, &D::deviceLabel, connectToText, [] (D& d, auto&, auto&)
              { d.deviceLabel->addMouseListener (&d, false); } },
            { "connectionStatusLabel", K::label, &D::statusLabel, noDeviceText },
            { "IRCaptureModeLabel", K::label, &D::modeLabel, chooseModeText, [] (D& d, auto&, auto&)
              { d.modeLabel->addMouseListener (&d, false); } },
            { "IRCaptureMethodSelectLabel", K::label, &D::methodLabel, chooseMethodText, [] (D& d, auto&, auto&)
              { d.methodLabel->addMouseListener (&d, false); } },
            { "unsavedIRLabel", K::label, &D::unsavedLabel, notSavedText, [] (D& d, auto&, auto&)
              { d.unsavedLabel->setVisible (false); } },
            { "frequencyPlotLabel", K::label, &D::plotLabel, "Plot of the Captured IR" },
            // The dropdown arrows only show where their label opens a menu.
            { "deviceSelect", K::unheardButton, &D::deviceSelect },
            { "IRCaptureModeSelect", K::unheardButton, &D::modeSelect },
            { "IRCaptureMethodSelect", K::unheardButton, &D::methodSelect },
            { "deviceSelectQuestion", K::button, &D::deviceQuestion },
            { "IRCaptureModeQuestion", K::button, &D::modeQuestion },
            { "IRCaptureMethodQuestion", K::button, &D::methodQuestion },
            { "capturedIRNameQuestion", K::button, &D::nameQuestion },
            { "test", K::button, &D::testButton, "TEST" },
            { "testQuestion", K::button, &D::testQuestion },
            { "capture", K::button, &D::captureButton, "CAPTURE" },
            { "captureQuestion", K::button, &D::captureQuestion },
            { "sendToUserCab", K::button, &D::sendButton, "SEND TO USER CAB" },
            { "sendToUserCabQuestion", K::button, &D::sendQuestion },
            { "saveAsFile", K::button, &D::saveButton, "SAVE AS FILE" },
            { "saveAsFileQuestion", K::button, &D::saveQuestion },
            { "sampleSetupDiagramQuestion", K::button, &D::diagramQuestion },
            { "frequencyPlotQuestion", K::button, &D::plotQuestion },
        },
    };
    return table;
}

// The method 1 diagram also serves while no method is chosen, since captureMethod is then 0.
void IRCaptureDialog::paint (juce::Graphics& g)
{
    g.drawImageAt (background, 0, 0);
    const auto& diagram = captureMethod == methodMicAndDI ? diagramMethod2 : diagramMethod1;
    g.drawImageAt (diagram.image, diagram.position.x, diagram.position.y);
}

// The control refresh ---------------------------------------------------------

bool IRCaptureDialog::supportsMicAndDI (int model, int firmwareMajor)
{
    // A negative value means that no firmware of this model supports the method. Otherwise it is
    // the first major version that does: with 5, versions 5 and 6 pass and 4 fails.
    const auto fromFirmware = getDeviceCapabilities (model).micAndDIFromFirmware;
    return fromFirmware >= 0 && firmwareMajor >= fromFirmware;
}

void IRCaptureDialog::updateConnectedDevice()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Off screen with nothing of its own under way, the panel has nothing to
    // follow; it catches up as it goes into a window.
    if (! isShowing() && ! captureRunning && waiting.empty())
        return;
    followConnectedDevice();
}

// Shared by the device tick and by the panel's entry into a window, which must not be held back by
// the visibility test in updateConnectedDevice.
void IRCaptureDialog::followConnectedDevice()
{
    // Sent without notification, so that the panel's own update is not taken for an edit.
    if (deviceLabel != nullptr)
        deviceLabel->setText (host.getDeviceMenuText(), juce::dontSendNotification);
    refreshControls();
}

// Also called when the panel is taken out of its parent; there is nothing to show then, so only a
// present parent starts the update.
void IRCaptureDialog::parentHierarchyChanged()
{
    if (getParentComponent() != nullptr)
        followConnectedDevice();
}

// True while the unit is being identified or one of the capture transactions runs. refreshControls
// uses it to hold back the controls during that time.
bool IRCaptureDialog::isBusy() const
{
    for (auto id : { TransactionId::queryDevice, TransactionId::irCaptureTest, TransactionId::performIrCapture, TransactionId::irCaptureDumpCab, TransactionId::saveIrCaptureToUserCabSlot })
        if (unit.getTransaction (id).isActive())
            return true;
    return false;
}

// Runs on each followed tick, so it must stay cheap and repeatable. Ended transactions are handled
// before the states are worked out, so that whatever they change already counts in this pass.
void IRCaptureDialog::refreshControls()
{
    const bool connected = unit.isDeviceConnected();
    // A link lost during a capture ends it here as not done and link lost, without waiting for a
    // transaction result.
    if (! connected && captureRunning)
        captureEnded (false, true);
    collectEndedTransactions();

    ControlStates states;
    // Without a link the device menu stays open to the user, even if a transaction is still
    // active. With a link it closes while the unit is busy, and the test below then leaves all
    // other states false too: connected and busy disables everything that applyStates handles.
    states.device = ! (connected && isBusy());
    DeviceInfo info;
    // The order of the tests matters: getDeviceInfo comes last and fills `info`, so readyStates
    // runs only with a connected, idle and identified unit whose record was read.
    if (connected && states.device && unit.getConnectedModel() != noDeviceModel && unit.getDeviceInfo (info))
        readyStates (info, states);
    applyStates (states);
}

// Opens the steps one after another: mode, then method, then name, then capture. `states` must
// come in with its defaults, since steps that are not reached are left untouched. It can also
// change captureMethod, so it is more than a calculation.
void IRCaptureDialog::readyStates (const DeviceInfo& info, ControlStates& states)
{
    states.mode = true;
    // On a unit with both methods, the method menu opens once a mode is chosen.
    if (supportsMicAndDI (info.modelByte, (int) info.majorVersion))
        states.method = states.methodQuestion = captureMode > 0;
    else
    {
        // The unit captures with a microphone alone.
        captureMethod = methodMicOnly;
        // Nothing is sent to the unit here. The forced value counts as chosen and goes out with
        // the next sendModeAndMethod, which a mode choice triggers.
        if (methodLabel != nullptr)
            methodLabel->setText ("Mic Only", juce::dontSendNotification);
    }
    // Zero means not chosen, so both values have to be above it.
    states.name = captureMode > 0 && captureMethod > 0;
    // Keeps the method's help reachable where the menu is closed. On a unit with microphone only
    // and mode 2, captureMethod is 1, so name is true and methodQuestion becomes true while method
    // stays false.
    states.methodQuestion = states.methodQuestion || states.name;
    states.capture = states.name && nameValid;
    // Independent of the name state; labelTextChanged clears captureAvailable when the name
    // changes, which closes sending and saving.
    states.keep = captureAvailable && ! captureInvalid;
}

// The one place that turns the states into enabled widgets. Widgets may be null here, because the
// helpers skip those. The help buttons for the diagram and the plot are not handled, so their help
// does not depend on the state of the capture.
void IRCaptureDialog::applyStates (const ControlStates& states)
{
    enableLabel (deviceLabel.get(), states.device);
    enableButton (deviceSelect.get(), states.device);
    enableButton (deviceQuestion.get(), states.device);
    enableLabel (modeLabel.get(), states.mode);
    enableButton (modeSelect.get(), states.mode);
    enableButton (modeQuestion.get(), states.mode);
    enableLabel (methodLabel.get(), states.method);
    enableButton (methodSelect.get(), states.method);
    enableButton (methodQuestion.get(), states.methodQuestion);
    enableLabel (nameField.get(), states.name);
    // Enabling alone does not make a label editable, so the click behaviour is switched along with
    // it.
    makeNameEditable (states.name);
    enableButton (nameQuestion.get(), states.name);
    // The generator is a painted button, not a ZEBDrawableButton, so it goes through the helper
    // that takes a plain component and is not dimmed by enableButton.
    enableLabel (generatorButton.get(), states.name);
    for (auto* button : { testButton.get(), testQuestion.get(), captureButton.get(), captureQuestion.get() })
        enableButton (button, states.capture);
    for (auto* button : { sendButton.get(), sendQuestion.get(), saveButton.get(), saveQuestion.get() })
        enableButton (button, states.keep);
}

// Compares the opacity as well as the enabled flag, so a button that is enabled correctly but
// drawn with the wrong dimming is still corrected.
void IRCaptureDialog::enableButton (ZEBDrawableButton* button, bool enable)
{
    if (button != nullptr && (button->isEnabled() != enable || button->getAlpha() != (enable ? 1.0f : ZEBDrawableButton::dimmedAlpha)))
        button->setEnabledAndDim (enable, true);
}

// Takes any component, and leaves one that already has the wanted state alone, since the refresh
// repeats many times a second.
void IRCaptureDialog::enableLabel (juce::Component* label, bool enable)
{
    if (label != nullptr && label->isEnabled() != enable)
        label->setEnabled (enable);
}

void IRCaptureDialog::makeNameEditable (bool editable)
{
    // The last argument, false, keeps the typed text when the field loses the focus instead of
    // discarding it.
    if (nameField != nullptr && nameField->isEditableOnSingleClick() != editable)
        nameField->setEditable (editable, editable, false);
}

// Mouse, buttons and menus -----------------------------------------------------

void IRCaptureDialog::mouseDown (const juce::MouseEvent& event)
{
    // The panel listens to several labels, so the component that was clicked decides what happens.
    // A click on the panel itself matches none of them.
    auto* target = event.eventComponent;
    // Tested first and without conditions, so the guide opens with no unit connected.
    if (target == guideLink.get())
        commands.invokeCommand (CommandIds::irCaptureGuide);
    else if (target == deviceLabel.get())
    {
        // Needs no link, since this menu is how one is chosen. The enabled test stops it while a
        // connected unit is busy.
        if (deviceLabel->isEnabled() && isEnabled())
            host.showDeviceMenu (deviceLabel.get(), statusLabel.get());
    }
    else if (unit.isDeviceConnected())
    {
        if (target == modeLabel.get() && modeLabel->isEnabled() && isEnabled())
            showModeMenu();
        else if (target == methodLabel.get() && methodLabel->isEnabled())
            showMethodMenu();
    }
}

// The menu is filled on first use and kept. It is shown asynchronously, so this returns before the
// user has chosen, and the choice arrives in the callback.
void IRCaptureDialog::showModeMenu()
{
    if (captureModeMenu.getNumItems() == 0)
    {
        captureModeMenu.addItem (modeLumaspan, "Lumaspan");
        captureModeMenu.addItem (modeStandard, "Standard");
    }
    // The panel may be deleted while the menu is open; the safe pointer then turns null and the
    // choice is dropped.
    juce::Component::SafePointer<IRCaptureDialog> self (this);
    captureModeMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (modeLabel.get()), [self] (int itemId)
                                   {
                                       if (self != nullptr)
                                           self->chooseCaptureMode (itemId); });
}

// Works like showModeMenu, with its own menu, and hands the choice to chooseCaptureMethod.
void IRCaptureDialog::showMethodMenu()
{
    if (captureMethodMenu.getNumItems() == 0)
    {
        captureMethodMenu.addItem (methodMicOnly, "Mic Only");
        captureMethodMenu.addItem (methodMicAndDI, "Mic + DI");
    }
    juce::Component::SafePointer<IRCaptureDialog> self (this);
    captureMethodMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (methodLabel.get()), [self] (int itemId)
                                     {
                                         if (self != nullptr)
                                             self->chooseCaptureMethod (itemId); });
}

// Enables nothing itself: the name and capture steps open when the next refresh finds captureMode
// above 0.
void IRCaptureDialog::chooseCaptureMode (int itemId)
{
    // A menu closed without a choice returns 0, which ends here and keeps the earlier mode.
    if (itemId != modeStandard && itemId != modeLumaspan)
        return;
    // Must be stored before sendModeAndMethod, which reads the member and takes no arguments.
    captureMode = itemId;
    modeLabel->setText (itemId == modeStandard ? "Standard" : "Lumaspan", juce::dontSendNotification);
    sendModeAndMethod();
}

void IRCaptureDialog::chooseCaptureMethod (int itemId)
{
    // Filters out the 0 of a dismissed menu, as for the mode.
    if (itemId != methodMicOnly && itemId != methodMicAndDI)
        return;
    captureMethod = itemId;
    methodLabel->setText (itemId == methodMicOnly ? "Mic Only" : "Mic + DI", juce::dontSendNotification);
    sendModeAndMethod();
    // The diagram is drawn by paint according to captureMethod, so a changed method needs a new
    // drawing.
    repaint();
}

// The command carries both values, so a choice in one menu sends the other along. Item ids are not
// the bytes sent: Standard is item 1 and byte 1, but Lumaspan is item 2 and byte 0. Likewise Mic +
// DI is item 2 and byte 0x10, and Mic Only is item 1 and byte 0.
void IRCaptureDialog::sendModeAndMethod()
{
    // A choice not yet made keeps what the engine last sent.
    const auto mode = captureMode == 0 ? capture.getCaptureMode() : captureMode == modeStandard ? modeByteStandard
                                                                                                : modeByteLumaspan;
    // The same rule as for the mode. If Lumaspan is chosen first, captureMethod is still 0, so the
    // command carries mode byte 0 and the engine's present method byte. A member's 0 means no
    // choice, while byte 0 is a real method, so the two must not be mixed.
    const auto method = captureMethod == 0 ? capture.getCaptureMethod() : captureMethod == methodMicAndDI ? methodByteMicAndDI
                                                                                                          : methodByteMicOnly;
    capture.startIRCaptureCommand (captureCommandModeAndMethod, mode, method, {}, 0);
}

void IRCaptureDialog::buttonClicked (juce::Button* button)
{
    // The test sends zeros for mode and method; the choices themselves travel with
    // sendModeAndMethod.
    if (button == testButton.get())
        capture.startIRCaptureCommand (captureCommandTest, 0, 0, {}, 0);
    else if (button == captureButton.get())
        startCapture();
    else if (button == saveButton.get())
        startSaveToFile();
    else if (button == sendButton.get())
        saveToUserCab();
    else
        showHelp (button->getName());
}

// The button's name is the key, and it must match exactly. The symbol is inserted here by plain
// replacement, so the table's text is not treated as a format string and other percent signs would
// be left as they are.
juce::String IRCaptureDialog::helpTextFor (const juce::String& buttonName)
{
    for (const auto& help : helpTexts)
        if (buttonName == help.button)
            return juce::String (help.text).replace ("%c", juce::String::charToString (lumaspanMark));
    // An empty result tells showHelp that the button has no help.
    return {};
}

// The box is asynchronous, so the panel goes on following the unit while the text is open.
void IRCaptureDialog::showHelp (const juce::String& buttonName)
{
    const auto text = helpTextFor (buttonName);
    // Reached for every button that buttonClicked does not handle itself; one without an entry
    // does nothing.
    if (text.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {}, text, "OK");
}

// Sets flags only. The capture, send and save buttons follow at the next refresh, through
// readyStates.
void IRCaptureDialog::labelTextChanged (juce::Label* label)
{
    // The panel can be registered with other labels too, and their changes must not affect the
    // name flags.
    if (label != nameField.get())
        return;
    if (nameField->getText().isNotEmpty())
    {
        nameValid = true;
        // An IR whose name changed is captured again before it is kept.
        captureAvailable = false;
        return;
    }
    // With nameValid false, testing and capturing are closed until a name is entered.
    nameValid = false;
    showErrorAlert (emptyNameText);
}

// Shows a short message pointing at `target`, drawn with the font, colours and duration read from
// the skin.
void IRCaptureDialog::showBubble (juce::Component& target, const juce::String& text)
{
    // With the panel off screen there is nothing to point at, so the message is dropped rather
    // than kept for later.
    if (! isShowing())
        return;
    juce::AttributedString message;
    message.setJustification (juce::Justification::centred);
    message.append (text, bubbleStyle.font, bubbleStyle.textColour);
    bubble.setColour (juce::BubbleComponent::backgroundColourId, bubbleStyle.backgroundColour);
    // Above or below only, so the bubble is not placed to the left or right of its target.
    bubble.setAllowedPlacement (juce::BubbleComponent::above | juce::BubbleComponent::below);
    // Its title gives assistive technology the text the bubble draws.
    bubble.setTitle (text);
    // The bubble lays its text out in balanced lines at most 256 pixels wide.
    bubble.showAt (&target, message, bubbleStyle.popTimeMs, true, false);
}
