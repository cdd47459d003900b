// The mixer panel and its strips alone in a real window, made from the
// program's skin on a real session and slot editor: the user's clicks, drags,
// keys and wheel go in through the window, and the session is what they must
// change.

#include "tests/app/AppTestSupport.h"
#include "tests/app/SelectMixPanelRig.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/TextContrast.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBSliderButton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Knob = TavrinMixerSlotComponent::Knob;

/** A test IR in each of the slots, as a load puts it in the session. */
void loadTestIRs (TavrinSession& session, std::initializer_list<int> slots)
{
    for (int slot : slots)
    {
        // The second argument of makeTestIR is slot + 1, so no two slots get the same one and slot
        // 0 does not pass 0.
        auto record = makeRecord ("/irs/slot" + juce::String (slot) + ".wav", "IR " + juce::String (slot), makeTestIR (2000, (unsigned) slot + 1));
        session.loadSlots ({ record.get() }, slot);
    }
}

// GoogleTest builds a new fixture for each test, so a session, rig or drawer changed in one test
// does not carry over to the next. Tests change state either through window input or directly on
// the session; after a direct change they call refresh() before reading the strips.
class Mixer : public ::testing::Test
{
protected:
    // A fatal ASSERT cannot be used in a constructor, so a skin that did not load is recorded as a
    // failure and the test body still runs.
    Mixer() { EXPECT_TRUE (rig.look.skin.isLoaded()); }

    TavrinSession& session() { return rig.session; }
    // Dereferences without a check, so slot must be from 0 to MixDialog::numStrips - 1; session
    // slot 8 has no strip to ask for.
    TavrinMixerSlotComponent& strip (int slot) { return *mixer->getStrip (slot); }
    // A strip's widgets, found as it shows them.
    TavrinSliderComponent* faderOf (int slot) { return findChildComponent<TavrinSliderComponent> (strip (slot)); }
    ZEBPaintedButton* muteButton (int slot) { return findChildComponent<ZEBPaintedButton> (strip (slot), "muteButton"); }
    ZEBPaintedButton* soloButton (int slot) { return findChildComponent<ZEBPaintedButton> (strip (slot), "soloButton"); }
    // The open and closed looks are two separate buttons. Pass the state the drawer is in now:
    // toolsButton (0, false) is the one to click to open a closed drawer. The other can still be
    // found while hidden.
    ZEBDrawableButton* toolsButton (int slot, bool open) { return findChildComponent<ZEBDrawableButton> (strip (slot), open ? "toolsButtonOpen" : "toolsButtonClosed"); }
    ZEBDrawableButton* phaseButton (int slot, bool inverted) { return findChildComponent<ZEBDrawableButton> (strip (slot), inverted ? "phaseInvertButtonOn" : "phaseInvertButtonOff"); }
    ZEBOverlay* overlay (int slot) { return findChildComponent<ZEBOverlay> (strip (slot)); }
    // Returns a copy taken at the time of the call. A wait must therefore call it inside its
    // condition, as a copy kept from before the wait would never change.
    SlotParameters parameters (int slot)
    {
        SlotParameters p;
        session().getSlotParameters ((unsigned) slot, p);
        return p;
    }

    // Refreshes at once, so that a test can use the strips as active ones straight after loading.
    void load (std::initializer_list<int> slots)
    {
        loadTestIRs (session(), slots);
        refresh();
    }

    void refresh() { rig.panels.refresh(); }
    void animationsOff() { rig.switchAnimationsOff(); }

    // A missing readout gives "(none)", which fails the comparison with a readable message instead
    // of crashing. The fader or knob that owns the readout must still exist.
    static juce::String shown (VortanReadout* readout) { return readout != nullptr ? readout->getText() : juce::String ("(none)"); }
    juce::String faderText (int slot) { return shown (faderOf (slot)->getReadout()); }
    juce::String knobText (int slot, Knob knob) { return shown (strip (slot).getKnob (knob)->getReadout()); }

    void click (juce::Component& component) { window.click (window.centreOf (component)); }
    // The click opens the readout's editor and Return commits the text. The short run lets
    // messages through, but callers still wait for the stored value, since the change may reach
    // the session later.
    void typeInto (VortanReadout& readout, const juce::String& text)
    {
        click (readout);
        window.type (text);
        window.key (juce::KeyPress (juce::KeyPress::returnKey));
        window.runFor (50);
    }
    // Runs the window's messages until the condition holds and returns whether it did. Input takes
    // effect through messages, so a plain check right after a click could still see the old value.
    bool waitFor (const std::function<bool()>& condition) { return WidgetTestWindow::runUntil (condition, 5000); }

    // Members are built in this order and destroyed in reverse: the home must exist before the rig
    // and outlive it, and window and mixer are taken from the rig, so they must stay below it.
    ScopedTestHome home;
    SelectMixPanelRig rig { SelectMixPanelRig::Panel::mixer };
    WidgetTestWindow& window = rig.window;
    MixDialog* mixer = rig.mixer;
};
} // namespace

TEST (MixerFaderLaw, LevelsAndPositionsMeetAtTheirKnownPoints)
{
    // The law does not end exactly at 0 and 1: the floor of -68 dB lies a little above 0, and 12
    // dB a little above 1. Code that needs a position within the track has to limit the result.
    EXPECT_NEAR (TavrinMixerSlotComponent::levelToFaderPosition (0.0), 0.6935, 1e-4);
    EXPECT_NEAR (TavrinMixerSlotComponent::levelToFaderPosition (-68.0), 0.0018, 1e-4);
    EXPECT_NEAR (TavrinMixerSlotComponent::levelToFaderPosition (12.0), 1.0009, 1e-4);

    // The way back gives text with two decimals, which is why exact comparison works. Positions 0
    // and 0.00179 both lie below the floor's 0.0018 and read -68.00; position 1 is just short of
    // 1.0009 and still reads 12.00.
    const struct
    {
        float position;
        const char* level;
    } cases[] = { { 0.0f, "-68.00" }, { 0.00179f, "-68.00" }, { 1.0f, "12.00" }, { TavrinMixerSlotComponent::levelToFaderPosition (0.0), "0.00" }, { TavrinMixerSlotComponent::levelToFaderPosition (-6.0), "-6.00" } };
    for (const auto& c : cases)
        EXPECT_EQ (TavrinMixerSlotComponent::faderPositionToLevel (c.position), c.level) << c.position;
}

TEST_F (Mixer, BuildsEightDimmedStripsAtTheirSkinPlaces)
{
    // Stops here if the panel is missing, since the calls below go through this pointer.
    ASSERT_NE (mixer, nullptr);
    // The height is 1022: 62 + 7 * 64 = 510 for eight closed strips, and 64 more for each of the
    // eight drawers that can open.
    EXPECT_EQ (mixer->getBounds(), juce::Rectangle<int> (268, 0, 329, 510 + 8 * 64));
    for (int slot = 0; slot < MixDialog::numStrips; ++slot)
    {
        ASSERT_NE (mixer->getStrip (slot), nullptr);
        // The first step is 62 and the later ones 64, so slot 1 is at 62, slot 2 at 126 and slot 7
        // at 446.
        EXPECT_EQ (strip (slot).getPosition(), juce::Point<int> (0, slot == 0 ? 0 : 62 + (slot - 1) * 64)) << slot;
        // A strip is 129 high but the next one starts 62 or 64 below its top, so the strips
        // overlap and each closed drawer lies under the strip that follows.
        EXPECT_EQ (strip (slot).getHeight(), 129) << slot;
        EXPECT_FALSE (strip (slot).isActive()) << slot;
        EXPECT_TRUE (overlay (slot)->isVisible()) << slot;
        EXPECT_EQ (faderText (slot), "----") << slot;
    }
    // An empty slot's knobs show the values at which they do nothing, not dashes like the fader.
    EXPECT_EQ (knobText (0, Knob::delay), "0.00 ms");
    EXPECT_EQ (knobText (0, Knob::lowCut), "20 Hz");
    EXPECT_EQ (knobText (0, Knob::highCut), "20000 Hz");
}

TEST_F (Mixer, ADimmedStripsTextStillReads)
{
    // Measured as the screen shows it, under the overlay that dims the strip:
    // disabled text, so 3 : 1 at least.
    window.runFor (100);
    const auto shot = window.snapshot();
    ASSERT_FALSE (strip (0).isActive());
    const std::pair<juce::Component*, const char*> texts[] = { { faderOf (0)->getReadout(), "the fader's \"----\"" },
                                                               { muteButton (0), "M" },
                                                               { soloButton (0), "S" } };
    for (auto [component, what] : texts)
    {
        ASSERT_NE (component, nullptr) << what;
        // The component's own rectangle, less 3 pixels on each side to leave out its border, moved
        // to its place in the window. A 40 by 20 component at (100, 50) is measured over 34 by 14
        // pixels from (103, 53).
        const auto area = juce::Rectangle<int> (component->getWidth(), component->getHeight()).reduced (3) + window.toWindow (*component, {});
        EXPECT_GE (TextContrast::ofTextIn (shot, area), 3.0) << what;
    }
}

TEST_F (Mixer, TheFloorReadsOffHoweverTheLevelGotThere)
{
    load ({ 0 });
    auto& fader = *faderOf (0);
    window.press (window.centreOf (*fader.getThumb()));
    // The target is 60 pixels left of the fader's own left edge, so the thumb has to stop at the
    // end of its track and the level at exactly -68.
    window.dragTo (window.toWindow (fader, { -60, 30 }));
    ASSERT_TRUE (waitFor ([&]
                          { return faderText (0) == "OFF"; }))
        << faderText (0);
    EXPECT_EQ (fader.unitId, 0);
    EXPECT_EQ (parameters (0).level, -68.0);

    // The refresh leaves the readout to the drag while the thumb is held,
    // and after it is let go reads the same.
    window.runFor (250);
    EXPECT_EQ (faderText (0), "OFF");
    window.release (window.toWindow (fader, { -60, 30 }));
    window.runFor (250);
    EXPECT_EQ (faderText (0), "OFF");

    // The drag selected the fader, which then has the keys.
    EXPECT_TRUE (fader.hasKeyboardFocus (true));
    EXPECT_TRUE (fader.getWantsKeyboardFocus());
    window.key (juce::KeyPress (juce::KeyPress::upKey));
    ASSERT_TRUE (waitFor ([&]
                          { return parameters (0).level > -68.0; }));
    // One plain arrow step is 0.1 dB. That has no exact binary form, hence the tolerance, while
    // the floor itself is compared exactly.
    EXPECT_NEAR (parameters (0).level, -67.9, 1e-9);
    EXPECT_EQ (faderText (0), "-67.90 dB");

    // Stepping down to the floor reads the same as the drag.
    session().setSlotLevel (0, -67.5);
    refresh();
    // With the command modifier the step is coarser: a plain one would only reach -67.6. From
    // -67.5 this one has to land on -68.0 and go no lower.
    window.key (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::commandModifier, 0));
    ASSERT_TRUE (waitFor ([&]
                          { return parameters (0).level == -68.0; }));
    EXPECT_EQ (faderText (0), "OFF");
}

TEST_F (Mixer, TypedStepsAndDoubleClicksAreHeldToEachControlsRange)
{
    load ({ 0 });
    animationsOff();
    // The knobs sit in the drawer, which must be open before their readouts can be clicked.
    click (*toolsButton (0, false));
    ASSERT_TRUE (rig.panels.isSlotToolsOpen (0));

    // Three entries lie outside their knob's range and are held to the nearest end: 500 to 200, -3
    // to 0 and 900 to 2000. The order matters: the last row leaves the high cut selected at 8000,
    // where the arrow key step below starts.
    const struct
    {
        Knob knob;
        const char* typed;
        double stored;
        const char* text;
    } knobs[] = {
        { Knob::lowCut, "500", 200.0, "200 Hz" },
        { Knob::delay, "-3", 0.0, "0.00 ms" },
        { Knob::highCut, "900", 2000.0, "2000 Hz" },
        { Knob::highCut, "8000", 8000.0, "8000 Hz" },
    };
    const auto stored = [this] (Knob knob)
    { return knob == Knob::delay ? parameters (0).delay : knob == Knob::lowCut ? parameters (0).lowCut
                                                                               : parameters (0).highCut; };
    for (const auto& c : knobs)
    {
        typeInto (*strip (0).getKnob (c.knob)->getReadout(), c.typed);
        EXPECT_TRUE (waitFor ([&]
                              { return stored (c.knob) == c.stored; }))
            << c.typed << " gave " << stored (c.knob);
        EXPECT_EQ (knobText (0, c.knob), c.text) << c.typed;
    }

    // The typed knob is selected: the arrow keys step it from the session's value.
    window.key (juce::KeyPress (juce::KeyPress::upKey));
    // One arrow step on this knob is 100 Hz, so 8000 becomes 8100.
    EXPECT_TRUE (waitFor ([&]
                          { return parameters (0).highCut == 8100.0; }));
    EXPECT_EQ (knobText (0, Knob::highCut), "8100 Hz");

    // A drag stores the frequency unrounded; the readout rounds it.
    auto& highCut = *strip (0).getKnob (Knob::highCut);
    // Taken once in window coordinates, so that the drag and the later double-click start from the
    // same point on the knob.
    const auto centre = window.toWindow (highCut, highCut.getKnobRect().getCentre());
    window.press (centre);
    window.dragTo (centre.translated (-7, 0));
    window.release (centre.translated (-7, 0));
    ASSERT_TRUE (waitFor ([&]
                          { return parameters (0).highCut < 8100.0; }));
    const auto dragged = parameters (0).highCut;
    // Seven pixels must give a frequency with a fraction. If the drag's scale changes so that it
    // lands on a whole number, this check fails although nothing is rounded.
    EXPECT_NE (dragged, std::round (dragged));
    EXPECT_EQ (knobText (0, Knob::highCut), juce::String::formatted ("%.0f", dragged) + " Hz");

    // A double-click on the knob puts it back to "off".
    window.doubleClick (centre);
    EXPECT_TRUE (waitFor ([&]
                          { return parameters (0).highCut == 20000.0; }));
    EXPECT_EQ (knobText (0, Knob::highCut), "20000 Hz");

    typeInto (*faderOf (0)->getReadout(), "20");
    EXPECT_TRUE (waitFor ([&]
                          { return parameters (0).level == 12.0; }));
    EXPECT_EQ (faderText (0), "12.00 dB");
    // 12 dB works out at 1.0009 in the fader law, so this also shows that the thumb is held to the
    // end of its track.
    EXPECT_FLOAT_EQ (faderOf (0)->getThumbPosition(), 1.0f);

    window.doubleClick (window.toWindow (*faderOf (0), { 60, 27 }));
    EXPECT_TRUE (waitFor ([&]
                          { return parameters (0).level == 0.0; }));
    EXPECT_EQ (faderText (0), "0.00 dB");
}

// A readout emptied, or holding what is no number, keeps the value it showed,
// as Escape would: it never reads as 0 dB or as the knob's lowest frequency.
TEST_F (Mixer, AnEmptiedOrUnparsableReadoutKeepsItsValue)
{
    load ({ 0 });
    animationsOff();
    click (*toolsButton (0, false));
    ASSERT_TRUE (rig.panels.isSlotToolsOpen (0));
    // Neither value is a default or an end of its range, so a reset to 0 dB or 20000 Hz, or a fall
    // to 2000 Hz, would show in the checks below.
    typeInto (*faderOf (0)->getReadout(), "-20");
    typeInto (*strip (0).getKnob (Knob::highCut)->getReadout(), "8000");
    ASSERT_TRUE (waitFor ([&]
                          { return parameters (0).level == -20.0 && parameters (0).highCut == 8000.0; }));

    // "1-2" begins with a valid number: a parser that stops at the first bad character would read
    // 1 and change the value.
    for (const auto* typed : { "", "-", ".", "1-2" })
    {
        for (auto* readout : { faderOf (0)->getReadout(), strip (0).getKnob (Knob::highCut)->getReadout() })
        {
            click (*readout);
            // Typing an empty string sends no keys, so typeInto would leave the old text standing.
            // Backspace removes it first, which makes the first case a truly empty entry.
            window.key (juce::KeyPress (juce::KeyPress::backspaceKey));
            window.type (typed);
            window.key (juce::KeyPress (juce::KeyPress::returnKey));
            // Nothing is supposed to change, so there is no condition to wait for; the fixed run
            // gives a wrong change time to arrive.
            window.runFor (150);
        }
        EXPECT_EQ (parameters (0).level, -20.0) << "\"" << typed << "\"";
        EXPECT_EQ (parameters (0).highCut, 8000.0) << "\"" << typed << "\"";
        EXPECT_EQ (faderText (0), "-20.00 dB") << "\"" << typed << "\"";
        EXPECT_EQ (knobText (0, Knob::highCut), "8000 Hz") << "\"" << typed << "\"";
    }
}

// A value typed into a knob of an open drawer shows whole: its text and
// caret in the middle of its editor, not pushed down to the drawer's edge,
// and no strip below covers the editor; a person can read its picture.
TEST_F (Mixer, AKnobsEntryInAnOpenDrawerShowsWhole)
{
    load ({ 0, 1 });
    animationsOff();
    click (*toolsButton (0, false));
    // The edge below is measured from strip 1, so that strip must have reached its final place
    // first.
    ASSERT_TRUE (waitFor ([&]
                          { return strip (1).getY() == mixer->getStripPosition (1).y; }));
    // With the first drawer open strip 1 stands at 62 + 64 = 126. Strip 0 is 129 high, so its last
    // 3 pixels are covered even now, and an entry must end above them.
    const auto drawerEdge = strip (1).getY() - strip (0).getY();
    for (auto knob : { Knob::delay, Knob::lowCut, Knob::highCut })
    {
        auto& readout = *strip (0).getKnob (knob)->getReadout();
        click (readout);
        window.type ("125");
        window.runFor (100);
        // The label has an editor only while it is being edited, so null here means that the click
        // did not open one.
        auto* editor = readout.getInnerLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr) << (int) knob;
        // The editor's bounds are converted to strip 0's coordinates, the ones in which drawerEdge
        // is measured.
        EXPECT_LE (strip (0).getLocalArea (editor, editor->getLocalBounds()).getBottom(), drawerEdge) << (int) knob << ": the strip below covers the entry";
        const auto caret = editor->getCaretRectangle();
        EXPECT_NEAR (caret.getCentreY(), editor->getHeight() / 2, 1) << (int) knob << ": the typed text is not where the value stood, caret at " << caret.toString();
        if (knob == Knob::lowCut)
        {
            const auto area = editor->getLocalBounds() + window.toWindow (*editor, {});
            EXPECT_TRUE (ReferenceImage::matches (window.snapshot().getClippedImage (area.expanded (24)), "mixer-hpf-entry"));
        }
        // Escape drops the typed 125 and closes the editor, so the next knob starts with no entry
        // open.
        window.key (juce::KeyPress (juce::KeyPress::escapeKey));
        window.runFor (50);
    }
}

TEST_F (Mixer, MuteAndSoloExcludeEachOtherAndSingleSoloLeavesOne)
{
    load ({ 0, 2, 4 });
    session().setSlotMuted (0, true);
    refresh();
    // Selected beforehand so that the check for an empty selection after the solo click has
    // something to clear.
    strip (0).selectParameter (faderOf (0));
    click (*soloButton (0));
    ASSERT_TRUE (waitFor ([&]
                          { return parameters (0).soloed; }));
    EXPECT_FALSE (parameters (0).muted);
    EXPECT_FALSE (strip (0).isMuted());
    EXPECT_EQ (strip (0).getSelectedWidget(), nullptr) << "a solo click clears the selected parameter";

    for (bool singleSolo : { true, false })
    {
        // The mode can only be toggled, so it is compared first; the loop then works whichever
        // mode the slots start in.
        if (rig.slots.isSingleSoloMode() != singleSolo)
            rig.slots.toggleSingleSoloMode();
        // Each round starts with slots 0 and 4 soloed and 2 not. The click on 2 must then clear
        // the other two in single solo mode and leave them soloed otherwise.
        for (int slot : { 0, 2, 4 })
            session().setSlotSoloed ((unsigned) slot, slot != 2);
        refresh();

        click (*soloButton (2));
        ASSERT_TRUE (waitFor ([&]
                              { return parameters (2).soloed; }));
        // Slot 2 may change before the others do, so messages run a little longer before slots 0
        // and 4 are judged.
        window.runFor (50);
        EXPECT_EQ (parameters (0).soloed, ! singleSolo) << singleSolo;
        EXPECT_EQ (parameters (4).soloed, ! singleSolo) << singleSolo;
        EXPECT_EQ (strip (0).isSoloed(), ! singleSolo) << singleSolo;
        EXPECT_EQ (strip (4).isSoloed(), ! singleSolo) << singleSolo;
    }

    click (*muteButton (2));
    ASSERT_TRUE (waitFor ([&]
                          { return parameters (2).muted; }));
    // Slot 2 is still soloed from the last round, so this is the opposite case to the one at the
    // top: mute takes solo away.
    EXPECT_FALSE (parameters (2).soloed);

    animationsOff();
    click (*toolsButton (2, false));
    click (*phaseButton (2, false));
    EXPECT_TRUE (waitFor ([&]
                          { return parameters (2).phaseInverted; }));
    EXPECT_TRUE (strip (2).isPhaseInverted());
}

// The panel's refresh can run between a click on mute or solo and the
// button's change message, setting the button back from the session: the
// click still reaches the session and the button shows it. The button takes
// Return as a click, which lets no message through before the refresh.
TEST_F (Mixer, AMuteOrSoloClickOutlastsARefreshBeforeItsMessage)
{
    load ({ 0 });
    const auto clickThenRefresh = [&] (juce::Component& button)
    {
        // A fatal ASSERT leaves only this lambda, not the test, and needs it to return void.
        ASSERT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        refresh();
    };

    clickThenRefresh (*muteButton (0));
    EXPECT_TRUE (waitFor ([&]
                          { return parameters (0).muted; }));
    EXPECT_TRUE (strip (0).isMuted());

    // The slot is muted by now, so this click has to survive the refresh and also clear the mute.
    clickThenRefresh (*soloButton (0));
    EXPECT_TRUE (waitFor ([&]
                          { return parameters (0).soloed; }));
    EXPECT_FALSE (parameters (0).muted);
    EXPECT_TRUE (strip (0).isSoloed());
    EXPECT_FALSE (strip (0).isMuted());
}

TEST_F (Mixer, TheRefreshMirrorsTheSessionAndDimsAnEmptiedSlot)
{
    load ({ 0 });
    session().setSlotLevel (0, -6.0);
    session().setSlotDelay (0, 0.5);
    session().setSlotLowCut (0, 80.0);
    session().setSlotHighCut (0, 8000.0);
    session().setSlotPhaseInverted (0, true);
    session().setSlotMuted (0, true);
    refresh();
    EXPECT_EQ (faderText (0), "-6.00 dB");
    EXPECT_EQ (knobText (0, Knob::delay), "0.50 ms");
    EXPECT_EQ (knobText (0, Knob::lowCut), "80 Hz");
    EXPECT_EQ (knobText (0, Knob::highCut), "8000 Hz");
    EXPECT_TRUE (strip (0).isPhaseInverted());
    EXPECT_TRUE (strip (0).isMuted());
    EXPECT_FALSE (overlay (0)->isVisible());

    // A damaged level shows the floor.
    for (double damaged : { -1000.0, -1.0e300 })
    {
        // Both values are far below the -68 dB floor; the second also shows that a huge number
        // does not break the conversion to a thumb position or text.
        session().setSlotLevel (0, damaged);
        refresh();
        EXPECT_EQ (faderText (0), "OFF") << damaged;
    }

    // The reference slot has no strip.
    load ({ 8 });
    // Slot 8 is one past the last strip, so loading it must not light strip 7 in its place.
    EXPECT_FALSE (strip (7).isActive());

    session().clearSlot (0);
    refresh();
    EXPECT_FALSE (strip (0).isActive());
    EXPECT_TRUE (overlay (0)->isVisible());
    EXPECT_EQ (faderText (0), "----");
    // An empty slot's thumb rests at 0 dB, about 0.6935 of the track, not at the floor it showed
    // before; the tolerance is a 150th of the track.
    EXPECT_NEAR (faderOf (0)->getThumbPosition(), TavrinMixerSlotComponent::levelToFaderPosition (0.0), 1.0 / 150.0);
    EXPECT_FALSE (strip (0).isMuted());
    EXPECT_EQ (knobText (0, Knob::delay), "0.00 ms") << "the drawer shows what the session holds";

    load ({ 0 });
    session().setSlotDelay (0, 0.5);
    refresh();
    // No refresh() follows: the knobs and the phase button must go back to their defaults through
    // the removal itself.
    rig.slots.removeIR (0, true);
    EXPECT_EQ (knobText (0, Knob::delay), "0.00 ms");
    EXPECT_EQ (knobText (0, Knob::lowCut), "20 Hz");
    EXPECT_EQ (knobText (0, Knob::highCut), "20000 Hz");
    EXPECT_FALSE (strip (0).isPhaseInverted());
}

TEST_F (Mixer, DrawersMoveTheStripsBelowAndQuickClicksNeverDrift)
{
    const auto skinY = [] (int slot)
    { return slot == 0 ? 0 : 62 + (slot - 1) * 64; };
    load ({ 0, 1, 7 });

    click (*toolsButton (0, false));
    // Animations stay on here and nothing waits for the first drawer to finish, so the second
    // opens on top of an unfinished move. Targets must add up rather than start from where a strip
    // happens to be.
    click (*toolsButton (1, false));
    EXPECT_TRUE (rig.panels.isSlotToolsOpen (0) && rig.panels.isSlotToolsOpen (1));
    for (int slot = 0; slot < MixDialog::numStrips; ++slot)
    {
        // A strip moves by 64 for each open drawer above it, and its own drawer does not count:
        // slot 1 goes from 62 to 126, slot 2 from 126 to 254 and slot 7 from 446 to 574.
        const auto expected = skinY (slot) + (slot > 1 ? 128 : slot == 1 ? 64
                                                                         : 0);
        // The target position is right at once, while the strip itself is given time to slide
        // there.
        EXPECT_EQ (mixer->getStripPosition (slot).y, expected) << slot;
        EXPECT_TRUE (waitFor ([&]
                              { return strip (slot).getY() == expected; }))
            << slot << " at " << strip (slot).getY();
    }

    click (*toolsButton (7, false));
    window.runFor (300);
    EXPECT_EQ (strip (7).getY(), skinY (7) + 128) << "the last drawer moves no strip";

    rig.slots.removeAllIRs();
    for (int slot = 0; slot < MixDialog::numStrips; ++slot)
    {
        EXPECT_TRUE (waitFor ([&]
                              { return strip (slot).getY() == skinY (slot); }))
            << slot;
        // Emptying the slots closes their drawers too, so the open look of each tools button is
        // hidden again.
        EXPECT_FALSE (toolsButton (slot, true)->isVisible()) << slot;
    }
}

TEST_F (Mixer, WheelScrollsOverADimmedStripAndStepsAnActiveOne)
{
    load ({ 0 });
    animationsOff();
    click (*toolsButton (0, false));
    auto& viewport = rig.view;
    ASSERT_EQ (viewport.getViewPositionY(), 0);

    // Slot 5 is empty, so its fader must let the wheel pass on to the viewport.
    window.wheel (window.centreOf (*faderOf (5)), 0.0f, -0.5f);
    EXPECT_TRUE (waitFor ([&]
                          { return viewport.getViewPositionY() > 0; }));

    viewport.setViewPosition (0, 0);
    window.wheel (window.centreOf (*faderOf (0)), 0.0f, -0.5f);
    EXPECT_TRUE (waitFor ([&]
                          { return parameters (0).level < 0.0; }));
    // The level has changed already; the extra run would let a scroll from the same wheel movement
    // show up as well.
    window.runFor (50);
    EXPECT_EQ (viewport.getViewPositionY(), 0);
}

TEST_F (Mixer, TheSelectedFaderIsOutlinedAndAKnobOnlyInAnOpenDrawer)
{
    load ({ 0 });
    animationsOff();
    auto& s = strip (0);
    // Draws the strip alone, without the strips that lie over it in the window, so a missing
    // outline in a closed drawer is the strip's own doing and not a matter of being covered.
    const auto snapshot = [&]
    { return s.createComponentSnapshot (s.getLocalBounds()); };
    // The frame runs along the widget's own edge, inside its focus ring.
    const auto frameDiffers = [] (const juce::Image& before, const juce::Image& after, juce::Component& widget)
    {
        const auto outer = widget.getBounds();
        for (int y = outer.getY(); y < outer.getBottom(); ++y)
            for (int x = outer.getX(); x < outer.getRight(); ++x)
                if (! outer.reduced (1).contains (x, y) && before.getPixelAt (x, y) != after.getPixelAt (x, y))
                    return true;
        return false;
    };
    // Clears any earlier selection before the first picture; otherwise a widget already outlined
    // would look the same in both and count as not outlined.
    const auto outlined = [&] (juce::Component& widget)
    {
        s.clearSelection();
        s.setSelection (-1, 0);
        const auto before = snapshot();
        s.selectParameter (&widget);
        return frameDiffers (before, snapshot(), widget);
    };

    EXPECT_TRUE (outlined (*faderOf (0)));
    EXPECT_FALSE (outlined (*s.getKnob (Knob::delay)));
    click (*toolsButton (0, false));
    EXPECT_TRUE (outlined (*s.getKnob (Knob::delay)));

    // Another strip's selection takes the outline away.
    s.clearSelection();
    s.setSelection (-1, 0);
    const auto plain = snapshot();
    s.selectParameter (faderOf (0));
    // Slot 3 is empty, yet selecting its fader still has to end the selection in strip 0.
    strip (3).selectParameter (faderOf (3));
    EXPECT_FALSE (frameDiffers (plain, snapshot(), *faderOf (0)));
}

// Beside its strips the mixer shows the content's background, which it does
// not draw itself: its picture is taken where the user sees it, on the
// program's main content.
TEST (MixerInTheContent, LooksAsItsReference)
{
    ScopedTestHome home;
    ProgramContent parts;
    auto& program = parts.program;
    auto& session = program.getSession();
    WidgetTestWindow window { TavrinDialog::contentWidth, TavrinDialog::contentHeight };
    window.add (parts.content);
    auto& mixer = program.getPanels().mixer;

    loadTestIRs (session, { 0, 1, 2 });
    // This toggles rather than sets, so a second call would undo it.
    program.getSelectMix().toggleAnimation();
    session.setSlotLevel (0, -12.0);
    session.setSlotSoloed (0, true);
    session.setSlotMuted (1, true);
    session.setSlotPhaseInverted (1, true);
    session.setSlotLowCut (1, 80.0);
    session.setSlotDelay (1, 0.25);
    parts.content.updateMixProgress();
    // Clicked without the pointer, which rests off the mixer, so no control shows its hover look.
    const auto restingPointer = juce::Desktop::getMousePosition();
    juce::Desktop::setMousePosition (window.getContent().localPointToGlobal (juce::Point<int> (2, 2)));
    // triggerClick only posts a message, so the drawer opens during the run below, not in this
    // call.
    findChildComponent<ZEBDrawableButton> (*mixer.getStrip (1), "toolsButtonClosed")->triggerClick();
    window.moveTo ({ 2, 2 });
    window.runFor (200);
    parts.content.updateMixProgress();

    // The mixer is taller than the part on show, so the picture takes its full width but only the
    // viewport's height.
    const auto area = juce::Rectangle<int> (0, 0, mixer.getWidth(), selectMixViewport (parts.content)->getHeight()) + window.toWindow (mixer, {});
    EXPECT_TRUE (ReferenceImage::matches (window.snapshot().getClippedImage (area), "mixer-panel"));
    juce::Desktop::setMousePosition (restingPointer);
}
