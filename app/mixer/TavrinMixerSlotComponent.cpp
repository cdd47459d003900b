/*
 * Runs one mixer strip: a level fader, mute and solo buttons, and a drawer with the phase switch
 * and three knobs. The skin table creates and binds the widgets, and a widget the skin lacks stays
 * null, which most methods allow for. User events arrive through buttonClicked and
 * changeListenerCallback, update the widget first and then go to the slot editor if writing is
 * allowed. Setters such as setLevel and setKnobValue work the other way, showing a value without
 * writing it to the session. Selection is announced through the slot editor and comes back as a
 * marker, which paintOverChildren compares with this strip.
 */
#include "app/mixer/TavrinMixerSlotComponent.h"

#include "app/ground/CommandTables.h"
#include "app/mixer/SelectionFrame.h"
#include "app/mixer/SlotEditor.h"
#include "device/transactions/CommSinks.h"
#include "ir/engine/SlotParameters.h"
#include "widgets/VortanReadout.h"
#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinnedControls.h"

#include <cmath>

namespace
{
// The fader law: a level in dB against a position 0..1 along the fader.
constexpr double faderCurve = 0.0127;
constexpr double faderDecades = 1.9;
// The fader's bottom: the gain of the level floor below the fader's top.
const double faderFloorGain = std::pow (10.0, (SlotParameters::offLevelDb - SlotParameters::maxLevelDb) / 20.0);
constexpr double fineLevelStep = 0.1;
constexpr double coarseLevelStep = 1.0;
// The readout squeezes a nine-character level such as "-68.00 dB" into its
// 55-pixel field rather than cutting it short.
constexpr float faderReadoutMinimumScale = 0.85f;

// One knob's scale. valueOf and positionOf must be inverses over positions 0 to 1, and minimum and
// maximum must equal valueOf at the two ends, or a stepped value and a dragged one would disagree.
// The low cut at position 0.5 is 20 * 10^0.5, about 63 Hz; the high cut there is about 6325 Hz.
struct KnobLaw
{
    int unit;
    const char* format;
    float startPosition;
    double minimum, maximum, step;
    double (*valueOf) (double position);
    double (*positionOf) (double value);
};

// Delay in ms straight along the knob; the cut-offs over one decade each.
const KnobLaw knobLaws[] = {
    { 4, "%.2f", 0.0f, 0.0, 1.0, 0.01, [] (double p)
      { return p; },
      [] (double v)
      { return v; } },
    { 2, "%.0f", 0.0f, 20.0, 200.0, 1.0, [] (double p)
      { return 20.0 * std::pow (10.0, p); },
      [] (double v)
      { return std::log10 (v / 20.0); } },
    { 2, "%.0f", 1.0f, 2000.0, 20000.0, 100.0, [] (double p)
      { return 2000.0 * std::pow (10.0, p); },
      [] (double v)
      { return std::log10 (v / 2000.0); } },
};

// The knob's number is used as the row index with no range check, so the rows must stand in the
// order of the Knob values and a new knob needs its own row.
const KnobLaw& lawOf (TavrinMixerSlotComponent::Knob knob)
{
    return knobLaws[(size_t) knob];
}
} // namespace

TavrinMixerSlotComponent::TavrinMixerSlotComponent (const SkinManager& skin, CommCommandSink& commandsToUse, SlotEditor* slotEditor, int slotIndex)
    : commands (commandsToUse),
      slots (slotEditor),
      slot (slotIndex)
{
    // The strip itself takes no keyboard focus; its controls do.
    setWantsKeyboardFocus (false);
    if (bindSkin (*this, &skin, skinTable()) != nullptr)
        showDrawer (false);
    if (background.image.isValid())
        setSize (background.image.getWidth(), background.image.getHeight());
    // Focus changes anywhere in the program are reported to the strip, since the selection frame
    // depends on who holds the keys. The destructor must remove the listener, or the desktop would
    // call a deleted strip.
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

TavrinMixerSlotComponent::~TavrinMixerSlotComponent()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

// Skin -------------------------------------------------------------------------

const TavrinMixerSlotComponent::Skin& TavrinMixerSlotComponent::skinTable()
{
    using D = TavrinMixerSlotComponent;
    using K = SkinKind;
    using O = SkinOption;
    // The drawer starts closed (its controls out of the Tab order) and the phase normal.
    static const Skin table {
        "MixerSkin",
        {
            { "slider", K::record, {}, nullptr, [] (D& d, auto& s, auto& e)
              { d.createLevelSlider (s, e); } },
            { "background", K::record, &D::background },
            { "muteButton", K::paintedButton, &D::muteButton },
            { "soloButton", K::paintedButton, &D::soloButton },
            { "toolsButtonClosed", K::button, &D::toolsClosedButton },
            { "toolsButtonOpen", K::button, &D::toolsOpenButton, nullptr, O::hidden },
            { "phaseInvertButtonOff", K::button, &D::phaseOffButton },
            { "phaseInvertButtonOn", K::button, &D::phaseOnButton, nullptr, O::hidden },
            { "enableStateOverlay", K::overlay, &D::overlay },
            { "delayKnob", K::knob, &D::knobOf<Knob::delay>, nullptr, [] (D& d, auto&, auto&)
              { d.startKnob (Knob::delay); } },
            { "lowCutKnob", K::knob, &D::knobOf<Knob::lowCut>, nullptr, [] (D& d, auto&, auto&)
              { d.startKnob (Knob::lowCut); } },
            { "highCutKnob", K::knob, &D::knobOf<Knob::highCut>, nullptr, [] (D& d, auto&, auto&)
              { d.startKnob (Knob::highCut); } },
        },
    };
    // The table is built on the first call and shared by all strips, so its entries use member
    // pointers and functions that are handed the strip, and must not capture one.
    return table;
}

// Called from the skin table's knob entries. The knob must exist by then, as it is used here
// without a null check.
void TavrinMixerSlotComponent::startKnob (Knob knob)
{
    getKnob (knob)->setLinearDrag();
    getKnob (knob)->setUnit (lawOf (knob).unit);
    setKnobPosition (lawOf (knob).startPosition, knob);
}

void TavrinMixerSlotComponent::createLevelSlider (const SkinManager& skin, const juce::XmlElement& widget)
{
    skin.readSliderSettings (&widget, faderSettings);
    fader = makeSkinnedSlider<TavrinSliderComponent> (faderSettings, {});
    // Without a fader the strip still works, but isActive stays false and setLevel does nothing.
    if (fader == nullptr)
        return;
    if (auto* field = fader->getReadout())
        field->setMinimumHorizontalScale (faderReadoutMinimumScale);
    fader->setUnit (TavrinSliderComponent::decibelUnit);
    fader->addChangeListener (this);

    // The fader starts at 0 dB. Going by position works whatever the fader's enabled state, which
    // setLevel does not.
    setLevelFromPosition (levelToFaderPosition (0.0));
    fader->setTopLeftPosition (faderSettings.position);
    addAndMakeVisible (*fader);
}

// Fader law --------------------------------------------------------------------

float TavrinMixerSlotComponent::levelToFaderPosition (double levelDb)
{
    // The gain is relative to the fader's top, so the top level gives 1. Adding faderCurve keeps
    // the logarithm finite near silence: a gain of 0 would give position 0, and a gain of 1 gives
    // log10(1.0127 / 0.0127) / 1.9, about 1.001.
    const auto gain = std::pow (10.0, (levelDb - SlotParameters::maxLevelDb) / 20.0);
    return (float) (std::log10 ((gain + faderCurve) / faderCurve) / faderDecades);
}

juce::String TavrinMixerSlotComponent::faderPositionToLevel (float position)
{
    // The formula falls just short at the end of the travel: position 1 gives (10^1.9 - 1) *
    // 0.0127, about 0.996, or 0.03 dB below the top. This case makes the end read exactly as the
    // maximum.
    if (position == 1.0f)
        return formatLevel (SlotParameters::maxLevelDb);

    // The inverse of levelToFaderPosition. Position 0.5 gives (10^0.95 - 1) * 0.0127, about 0.1,
    // which is 20 dB below the top.
    auto gain = (std::pow (10.0, faderDecades * position) - 1.0) * faderCurve;
    // At position 0 the gain is 0 and its logarithm would be minus infinity, so the floor is used.
    // The negated comparison also catches a NaN, for which a plain "less than" would be false.
    if (! (gain > faderFloorGain))
        gain = faderFloorGain;
    return formatLevel (20.0 * std::log10 (gain) + SlotParameters::maxLevelDb);
}

juce::String TavrinMixerSlotComponent::formatLevel (double levelDb)
{
    const auto text = juce::String::formatted ("%.2f", levelDb);
    // A level a hair below zero is still 0 dB to the user.
    return text == "-0.00" ? juce::String ("0.00") : text;
}

void TavrinMixerSlotComponent::setLevel (double levelDb)
{
    // A disabled fader ignores the level, so a strip must be made active before its level is set.
    if (fader == nullptr || ! fader->isEnabled())
        return;

    // A damaged value reads as the floor, never as -inf or nan.
    const auto level = std::isnan (levelDb) ? SlotParameters::offLevelDb : juce::jlimit (SlotParameters::offLevelDb, SlotParameters::maxLevelDb, levelDb);
    fader->setLevel (levelToFaderPosition (level), levelText.of (level, [] (double v)
                                                                 { return formatLevel (v); }));
}

void TavrinMixerSlotComponent::setLevelFromPosition (float position)
{
    if (fader != nullptr)
        fader->setLevel (position, faderPositionToLevel (position));
}

juce::String TavrinMixerSlotComponent::getLevelText() const
{
    // With no fader, position 0 gives the text of the level floor.
    return faderPositionToLevel (fader != nullptr ? fader->getThumbPosition() : 0.0f);
}

// Knobs ------------------------------------------------------------------------

void TavrinMixerSlotComponent::setKnobPosition (float position, Knob knob)
{
    auto* widget = getKnob (knob);
    if (widget == nullptr)
        return;

    const auto& law = lawOf (knob);
    if (std::isnan (position))
        position = law.startPosition;
    // The readout text is worked out from the same position, so knob and text agree.
    widget->setValue (position, knobText (knob, law.valueOf (position)));
}

// Shows the value limited to the knob's range and returns the limited value, which is what the
// caller must store. A low cut of 500 comes back as 200.
double TavrinMixerSlotComponent::setKnobValue (Knob knob, double value)
{
    const auto& law = lawOf (knob);
    const auto limited = value < law.minimum ? law.minimum : juce::jmin (value, law.maximum);
    if (auto* widget = getKnob (knob))
        widget->setValue ((float) law.positionOf (limited), knobText (knob, limited));
    return limited;
}

const juce::String& TavrinMixerSlotComponent::knobText (Knob knob, double value)
{
    const auto& law = lawOf (knob);
    return knobTexts[(size_t) knob].of (value, [&law] (double v)
                                        { return juce::String::formatted (law.format, v); });
}

// Buttons ----------------------------------------------------------------------

void TavrinMixerSlotComponent::setMuted (bool muted)
{
    if (muteButton != nullptr)
        muteButton->setToggleState (muted ? 1 : 0);
}

void TavrinMixerSlotComponent::setSoloed (bool soloed)
{
    if (soloButton != nullptr)
        soloButton->setToggleState (soloed ? 1 : 0);
}

// The phase has no flag of its own: two twin buttons share the job, and the visible one is the
// state.
void TavrinMixerSlotComponent::setPhaseInverted (bool inverted)
{
    showInstead (inverted ? phaseOffButton.get() : phaseOnButton.get(), inverted ? phaseOnButton.get() : phaseOffButton.get());
}

void TavrinMixerSlotComponent::showInstead (juce::Component* hidden, juce::Component* shown)
{
    // Return on a focused twin button presses the other next time, as a click does.
    const bool focused = hidden != nullptr && hidden->hasKeyboardFocus (true);
    // Focus is read before this line because JUCE takes the keys away from a component when it is
    // hidden.
    if (hidden != nullptr)
        hidden->setVisible (false);
    if (shown != nullptr)
    {
        // Must come before the focus is grabbed, as a hidden component cannot take it.
        shown->setVisible (true);
        if (focused)
            shown->grabKeyboardFocus();
    }
}

// Changes only what is seen and what reacts; no command is sent. The visible toolsOpenButton is
// also what paintOverChildren reads as an open drawer.
void TavrinMixerSlotComponent::showDrawer (bool open)
{
    showInstead (open ? toolsClosedButton.get() : toolsOpenButton.get(), open ? toolsOpenButton.get() : toolsClosedButton.get());

    // A closed drawer lies under the next strip, out of sight: nothing in it
    // takes the keys or a click.
    juce::Component* const inDrawer[] = { phaseOffButton.get(), phaseOnButton.get(), knobs[0].get(), knobs[1].get(), knobs[2].get() };
    // A control added to the drawer has to join this list, or it would still take keys and clicks
    // while the drawer is closed.
    for (auto* control : inDrawer)
    {
        if (control == nullptr)
            continue;
        control->setInterceptsMouseClicks (open, open);
        control->setWantsKeyboardFocus (open);
        // Refusing focus from now on does not release focus already held, so it is given away
        // here, also when a child of the control holds it.
        if (! open && control->hasKeyboardFocus (true))
            control->giveAwayKeyboardFocus();
    }
}

bool TavrinMixerSlotComponent::isMuted() const
{
    return muteButton != nullptr && muteButton->getToggleState() == 1;
}

bool TavrinMixerSlotComponent::isSoloed() const
{
    return soloButton != nullptr && soloButton->getToggleState() == 1;
}

bool TavrinMixerSlotComponent::isPhaseInverted() const
{
    // isVisible is the button's own flag and does not depend on its parents. Closing the drawer
    // leaves that flag alone, so the phase can be read while the drawer is closed.
    return phaseOnButton != nullptr && phaseOnButton->isVisible();
}

// State ------------------------------------------------------------------------

void TavrinMixerSlotComponent::setActive (bool active)
{
    if (fader != nullptr)
    {
        fader->setSliderEnabled (active);
        if (! active)
            fader->setThumbPosition (levelToFaderPosition (0.0));
    }
    if (! active)
    {
        setMuted (false);
        setSoloed (false);
    }
    if (overlay != nullptr)
    {
        overlay->setVisible (! active);
        // The overlay has to lie above the other controls while the strip is inactive.
        overlay->setAlwaysOnTop (! active);
    }
}

bool TavrinMixerSlotComponent::isActive() const
{
    return fader != nullptr && fader->isEnabled();
}

void TavrinMixerSlotComponent::resetTools()
{
    setPhaseInverted (false);
    for (auto knob : { Knob::delay, Knob::lowCut, Knob::highCut })
        setKnobPosition (lawOf (knob).startPosition, knob);
}

// For a drawer that is closed from outside: unlike closeTools it sends no command.
void TavrinMixerSlotComponent::showToolsClosed()
{
    showDrawer (false);
}

void TavrinMixerSlotComponent::closeTools()
{
    showToolsClosed();
    // Each slot has its own command, so slot 3 sends hideIRToolsFirst + 3. The range check keeps
    // any other slot number from reaching the identifier of a different command.
    if (slot >= 0 && slot < CommandIds::slotCommands)
        commands.invokeCommand (CommandIds::hideIRToolsFirst + slot);
}

void TavrinMixerSlotComponent::openTools()
{
    showDrawer (true);
    if (slot >= 0 && slot < CommandIds::slotCommands)
        commands.invokeCommand (CommandIds::showIRToolsFirst + slot);
}

// Selection --------------------------------------------------------------------

void TavrinMixerSlotComponent::setSelection (int selectedSlot, int kind)
{
    // The marker is stored even when it names another strip, because that is how this one learns
    // that its frame must go.
    markerSlot = selectedSlot;
    markerKind = kind;
    repaint();
}

void TavrinMixerSlotComponent::clearSelection()
{
    // The marker stays as it was; without a selected widget paintOverChildren draws no frame.
    selectedWidget = nullptr;
}

void TavrinMixerSlotComponent::selectParameter (juce::Component* widget)
{
    // A control whose text is being typed stays selected, whatever widget was passed in. In that
    // case focus is not grabbed, so the typing goes on undisturbed.
    ZEBEffectParam* const values[] = { fader.get(), knobs[0].get(), knobs[1].get(), knobs[2].get() };
    juce::Component* editing = nullptr;
    for (auto* value : values)
        if (value != nullptr && value->isTextEntryActive())
            editing = dynamic_cast<juce::Component*> (value);

    if (editing != nullptr)
        selectedWidget = editing;
    else if (widget != nullptr)
    {
        selectedWidget = widget;
        // Touching a part of the control (its name, its readout) selects it
        // too, so the arrow keys step what was touched last.
        widget->grabKeyboardFocus();
    }
    repaint();

    if (slots != nullptr)
        slots->setSelectedSlot (slot, selectionKind);
}

bool TavrinMixerSlotComponent::isKnob (const juce::Component* widget) const
{
    // The null test matters when the skin lacks a knob: a null widget would otherwise match the
    // empty pointer.
    for (auto& knob : knobs)
        if (widget != nullptr && widget == knob.get())
            return true;
    return false;
}

// Painting ---------------------------------------------------------------------

void TavrinMixerSlotComponent::paint (juce::Graphics& g)
{
    if (background.image.isValid())
        g.drawImageAt (background.image, background.position.x, background.position.y);
}

// Drawn after the children, since the frame lies inside the widget's bounds and the widget would
// cover it if it were drawn in paint.
void TavrinMixerSlotComponent::paintOverChildren (juce::Graphics& g)
{
    // The frame marks the control that holds the keys: once Tab or a click
    // takes them elsewhere, it goes, so one control looks current.
    if (markerSlot != slot || markerKind != selectionKind || toolsOpenButton == nullptr || selectedWidget == nullptr || ! selectedWidget->hasKeyboardFocus (true))
        return;
    // A knob in a closed drawer is out of sight: it gets no outline.
    if (toolsOpenButton->isVisible() || ! isKnob (selectedWidget))
        drawSelectionOutline (g, *selectedWidget);
}

void TavrinMixerSlotComponent::globalFocusChanged (juce::Component*)
{
    // The component that gained focus does not matter here, as painting asks the selected widget
    // itself. With no selection there is no frame to add or remove.
    if (selectedWidget != nullptr)
        repaint();
}

void TavrinMixerSlotComponent::drawSelectionOutline (juce::Graphics& g, const juce::Component& widget) const
{
    // The bounds are in the parent's coordinates, so the widget must be a direct child of the
    // strip.
    if (widget.isVisible())
        SelectionFrame::draw (g, widget.getBounds());
}

// User actions -----------------------------------------------------------------

void TavrinMixerSlotComponent::buttonClicked (juce::Button* button)
{
    // The button names tell the drawer's state, not the action: the one shown while the drawer is
    // closed opens it. Either phase button flips the phase.
    if (button == toolsClosedButton.get())
        openTools();
    else if (button == toolsOpenButton.get())
        closeTools();
    else if (button == phaseOffButton.get() || button == phaseOnButton.get())
        phaseButtonClicked();
}

// Sorts events by sender. A knob's place in the array is its Knob number, the same number that
// selects its law and its text.
void TavrinMixerSlotComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (fader != nullptr && source == fader.get())
        faderChanged();
    else if (muteButton != nullptr && source == muteButton.get())
        muteOrSoloClicked (true);
    else if (soloButton != nullptr && source == soloButton.get())
        muteOrSoloClicked (false);
    else
        for (size_t i = 0; i < knobs.size(); ++i)
            if (knobs[i] != nullptr && source == knobs[i].get())
                knobChanged ((Knob) i);
}

void TavrinMixerSlotComponent::faderChanged()
{
    const auto code = fader->getEventCode();
    selectParameter (fader.get());

    // This is the number in the readout, so steps start from the value the user sees: -6.00 goes
    // to -5.90 on a small step and to -5.00 on a large one.
    const auto value = (double) fader->getFloatValue();
    switch (code)
    {
        case ZEBEffectParam::valueDragged:
            // The thumb is already where the user dragged it, so only the text has to follow.
            fader->setValueText (getLevelText());
            break;
        case ZEBEffectParam::stepUpSmall:
            setLevel (value + fineLevelStep);
            break;
        case ZEBEffectParam::stepUpLarge:
            setLevel (value + coarseLevelStep);
            break;
        case ZEBEffectParam::stepDownSmall:
            setLevel (value - fineLevelStep);
            break;
        case ZEBEffectParam::stepDownLarge:
            setLevel (value - coarseLevelStep);
            break;
        case ZEBEffectParam::doubleClicked:
            setLevelFromPosition (levelToFaderPosition (0.0));
            break;
        case ZEBEffectParam::valueTyped:
            setLevel (value);
            break;
        default:
            // Any other event selects the fader and writes nothing.
            return;
    }
    // The fader holds the number of its text as a float: the session gets
    // that number, with the text's two decimals.
    if (canWrite())
        slots->setSlotLevel (slot, std::round ((double) fader->getFloatValue() * 100.0) / 100.0);
}

void TavrinMixerSlotComponent::knobChanged (Knob knob)
{
    auto* widget = getKnob (knob);
    const auto& law = lawOf (knob);
    const auto code = widget->getEventCode();

    // The delay pair is the starting choice and the cut-off knobs replace it, so one switch serves
    // all three knobs.
    double (SlotEditor::*getter) (int) const = &SlotEditor::getSlotDelay;
    void (SlotEditor::*setter) (int, double) = &SlotEditor::setSlotDelay;
    if (knob == Knob::lowCut)
    {
        getter = &SlotEditor::getSlotLowCut;
        setter = &SlotEditor::setSlotLowCut;
    }
    else if (knob == Knob::highCut)
    {
        getter = &SlotEditor::getSlotHighCut;
        setter = &SlotEditor::setSlotHighCut;
    }
    // Steps start from the session's unrounded value, not from the readout. A low cut of 63.25 Hz
    // reads 63, and one step up stores 64.25 and reads 64. Without a slot editor the knob's
    // position serves instead.
    const auto current = [&]
    { return slots != nullptr ? (slots->*getter) (slot) : law.valueOf (widget->getNormalisedValue()); };

    auto value = 0.0;
    switch (code)
    {
        case ZEBEffectParam::valueDragged:
            // The session keeps the value unrounded; the readout rounds it.
            value = law.valueOf (widget->getNormalisedValue());
            widget->setValueText (knobText (knob, value));
            break;
        case ZEBEffectParam::stepUpSmall:
        case ZEBEffectParam::stepUpLarge:
            // Small and large steps are the same size on a knob. The limited value is the one
            // kept, so a high cut at 20000 Hz stays there.
            value = setKnobValue (knob, current() + law.step);
            break;
        case ZEBEffectParam::stepDownSmall:
        case ZEBEffectParam::stepDownLarge:
            value = setKnobValue (knob, current() - law.step);
            break;
        case ZEBEffectParam::doubleClicked:
            // Back to the start of the law: no delay, a low cut of 20 Hz or a high cut of 20000
            // Hz.
            setKnobPosition (law.startPosition, knob);
            value = law.valueOf (law.startPosition);
            break;
        case ZEBEffectParam::valueTyped:
            value = setKnobValue (knob, widget->getFloatValue());
            break;
        default:
            selectParameter (widget);
            // Leaves before the write, so an event that carries no new value only selects the
            // knob.
            return;
    }
    if (canWrite())
        (slots->*setter) (slot, value);
    selectParameter (widget);
}

void TavrinMixerSlotComponent::muteOrSoloClicked (bool mute)
{
    auto* clicked = mute ? muteButton.get() : soloButton.get();
    // Other events from the button must not be taken for a click, or they would write to the
    // session.
    if (clicked->getEventCode() != ZEBEffectParam::clicked)
        return;

    // The click's event carries the state it gave the button: the panel's
    // refresh may have set the button back from the session since then.
    const bool on = clicked->getEventDetail() == 1;
    clicked->setToggleState (on ? 1 : 0);

    // Mute and solo exclude each other within a strip.
    if (on)
    {
        if (mute)
            setSoloed (false);
        else
            setMuted (false);
    }
    if (canWrite())
    {
        // Both flags are written, since switching one on may have switched the other off. Soloing
        // a muted strip stores muted as false and soloed as true.
        slots->setSlotMuted (slot, isMuted());
        slots->setSlotSoloed (slot, isSoloed());
    }
    // Sent when solo is switched off as well as on, after this strip's own state is written. A
    // slot number outside the command range falls back to the first command.
    if (! mute && singleSoloMode)
        commands.invokeCommand (CommandIds::unsoloOthersFirst + (slot >= 1 && slot < CommandIds::slotCommands ? slot : 0));
    commands.invokeCommand (CommandIds::clearSelectedParameter);
}

void TavrinMixerSlotComponent::phaseButtonClicked()
{
    // The buttons change first and the session then gets the state read back from them.
    setPhaseInverted (! isPhaseInverted());
    if (canWrite())
        slots->setSlotPhaseInverted (slot, isPhaseInverted());
    commands.invokeCommand (CommandIds::clearSelectedParameter);
}
