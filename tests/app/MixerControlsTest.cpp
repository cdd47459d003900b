// The mixer's own fader and knob: the fader's "OFF" rule and inactive text,
// the wheel rule both share, and the knob factory, in a real window.

#include "app/mixer/TavrinRotaryKnob.h"
#include "app/mixer/TavrinSliderComponent.h"
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/EventRecorder.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/skin/SkinnedControls.h"

#include <gtest/gtest.h>

namespace
{
// The image has an alpha channel and is filled edge to edge, so a control can be built from the
// two sizes and colours alone, without the skin's pictures.
juce::Image plainImage (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// Counts the wheel events a child hands up. The override does not call the base class, so an event
// that arrives here goes no further up.
struct WheelCatcher : public juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

// A 235 x 54 fader as the strip builds it: a groove at (0, 17), the thumb travelling from -1 to 149.
std::unique_ptr<TavrinSliderComponent> makeFader()
{
    const juce::Rectangle<int> control (0, 0, 235, 54);
    const auto thumb = plainImage (juce::Colour (0xFF34373C), 14, 28);
    auto fader = std::make_unique<TavrinSliderComponent> (control, control, 0, 17, -1, 17, -1, 149, "Level", plainImage (juce::Colour (0xFF141517), 164, 20), thumb, thumb);
    ValueReadoutSettings field;
    field.bounds = { 180, 22, 52, 18 };
    field.fontSize = 12.0f;
    fader->createValueReadout (field);
    fader->setUnit (TavrinSliderComponent::decibelUnit);
    return fader;
}

// Gives null both when the section is absent and when no child has that name. The element still
// belongs to the skin, so it must not be deleted or outlive it.
const juce::XmlElement* mixerWidget (SkinManager& skin, const char* name)
{
    auto* section = skin.getSection ("MixerSkin");
    return section != nullptr ? section->getChildByAttribute ("name", name) : nullptr;
}

// A name the skin lacks reaches readKnobSettings as a null element. The factory test takes the
// same route by hand to get settings that make no knob.
std::unique_ptr<TavrinRotaryKnob> makeKnob (SkinManager& skin)
{
    KnobSkinSettings settings;
    skin.readKnobSettings (mixerWidget (skin, "delayKnob"), settings);
    return makeSkinnedKnob<TavrinRotaryKnob> (settings);
}

// Each test gets a freshly loaded skin. The constructor uses EXPECT because googletest's fatal
// assertions cannot be used in one, so the test body still runs after a failed load.
struct MixerControls : public ::testing::Test
{
    MixerControls() { EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk()); }
    SkinManager skin;
};
} // namespace

TEST (TavrinSliderComponent, OnlyTheExactFloorTextReadsOff)
{
    // The first three texts all mean -68, yet only the one with exactly two decimals becomes "OFF"
    // and drops the unit. The others keep their own decimals and gain " dB".
    const struct
    {
        const char* text;
        const char* shown;
        int unit;
        float value;
    } cases[] = {
        { "-68.00", "OFF", TavrinSliderComponent::noUnit, -68.0f },
        { "-68.000", "-68.000 dB", TavrinSliderComponent::decibelUnit, -68.0f },
        { "-68", "-68 dB", TavrinSliderComponent::decibelUnit, -68.0f },
        { "-12.25", "-12.25 dB", TavrinSliderComponent::decibelUnit, -12.25f },
    };

    for (const auto& c : cases)
    {
        auto fader = makeFader();
        fader->setValueText ("-68.00"); // from "OFF", so every text must put the unit back
        fader->setValueText (c.text);
        EXPECT_EQ (fader->getReadout()->getText(), c.shown) << c.text;
        EXPECT_EQ (fader->unitId, c.unit) << c.text;
        // "OFF" replaces only what is shown: the number behind it stays -68.
        EXPECT_FLOAT_EQ (fader->getFloatValue(), c.value) << c.text;
    }

    // A step or the refresh writes a level: the floor reads the same there,
    // and the next level puts the unit back.
    auto fader = makeFader();
    // The expected number comes from the text, not from the first argument: 0.0 with "-68.00" must
    // read back as -68.
    fader->setLevel (0.0f, "-68.00");
    EXPECT_EQ (fader->getReadout()->getText(), "OFF");
    EXPECT_EQ (fader->unitId, TavrinSliderComponent::noUnit);
    EXPECT_FLOAT_EQ (fader->getFloatValue(), -68.0f);
    fader->setLevel (0.5f, "-6.00");
    EXPECT_EQ (fader->getReadout()->getText(), "-6.00 dB");
    EXPECT_EQ (fader->unitId, TavrinSliderComponent::decibelUnit);
}

TEST (TavrinSliderComponent, DisablingShowsDashesAndEnablingLeavesThem)
{
    auto fader = makeFader();
    fader->setValue (0.5f, "-3.00");
    fader->setSliderEnabled (false);
    EXPECT_FALSE (fader->isEnabled());
    EXPECT_EQ (fader->getReadout()->getText(), "----");

    // No level is written after enabling, so the dashes still there show that enabling alone does
    // not bring "-3.00" back.
    fader->setSliderEnabled (true);
    EXPECT_TRUE (fader->isEnabled());
    EXPECT_EQ (fader->getReadout()->getText(), "----");
}

// Both controls: an enabled one turns each wheel event into one step and keeps
// it; a disabled one, or one in a disabled parent, hands it to the parent.
TEST_F (MixerControls, WheelStepsAnEnabledControlAndScrollsPastADisabledOne)
{
    // Only the sign of the movement counts: 0.05 and -3.0 each give one small step. A positive dx
    // steps down where a positive dy steps up, and wheelReversed turns the 0.3 that would step up
    // into a step down.
    const struct
    {
        float dx, dy;
        bool reversed, enabled, parentEnabled;
        std::vector<int> events;
        int passedOn;
    } cases[] = {
        { 0.0f, 0.05f, false, true, true, { ZEBEffectParam::stepUpSmall }, 0 },
        { 0.0f, -3.0f, false, true, true, { ZEBEffectParam::stepDownSmall }, 0 },
        { 0.4f, 0.0f, false, true, true, { ZEBEffectParam::stepDownSmall }, 0 },
        { 0.0f, 0.3f, true, true, true, { ZEBEffectParam::stepDownSmall }, 0 },
        { 0.0f, 0.3f, false, false, true, {}, 1 },
        { 0.0f, 0.3f, false, true, false, {}, 1 },
    };

    for (int kind = 0; kind < 2; ++kind)
        for (const auto& c : cases)
        {
            // Just one of the two is made in each round, and the other stays null, which is how
            // the lines below tell them apart.
            auto fader = kind == 0 ? makeFader() : nullptr;
            auto knob = kind == 1 ? makeKnob (skin) : nullptr;
            // One object is seen through two of its bases: the component is placed and enabled,
            // the parameter sends the events and holds wheelReversed.
            juce::Component* component = fader != nullptr ? static_cast<juce::Component*> (fader.get()) : knob.get();
            ZEBEffectParam* control = fader != nullptr ? static_cast<ZEBEffectParam*> (fader.get()) : knob.get();
            ASSERT_NE (component, nullptr);

            // The order of these locals matters at the end of the round: the recorder goes first,
            // then the parent, then the window, and the control they all refer to goes last.
            WidgetTestWindow window;
            WheelCatcher parent;
            parent.setBounds (0, 0, 300, 200);
            component->setTopLeftPosition (10, 10);
            parent.addAndMakeVisible (component);
            window.add (parent);
            EventRecorder events (*control);

            control->wheelReversed = c.reversed;
            component->setEnabled (c.enabled);
            // In the last case the control's own flag stays true and only the parent is disabled.
            // JUCE counts a component as enabled only if its parents are too, so the result must
            // match that of the control disabled itself.
            parent.setEnabled (c.parentEnabled);
            // The point is in the control's own coordinates and lies inside both the 235 x 54
            // fader and the 76 x 64 knob.
            window.wheel (window.toWindow (*component, { 30, 30 }), c.dx, c.dy);

            const auto label = juce::String (kind == 0 ? "fader " : "knob ") + juce::String (c.dx) + "," + juce::String (c.dy);
            EXPECT_TRUE (events.waitFor (c.events.size())) << label;
            // The whole list is compared, so a second step from one wheel event fails as surely as
            // a missing one.
            EXPECT_EQ (events.codes, c.events) << label;
            EXPECT_EQ (parent.wheels, c.passedOn) << label;
        }
}

TEST_F (MixerControls, KnobFactoryBuildsFromTheSkinOrGivesNull)
{
    auto knob = makeKnob (skin);
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (0, 0, 76, 64));
    EXPECT_TRUE (knob->getWantsKeyboardFocus());
    // These are fatal checks because a null pointer would be dereferenced on the line after.
    ASSERT_NE (knob->getReadout(), nullptr);
    EXPECT_EQ (knob->getReadout()->getPosition(), juce::Point<int> (8, 48));
    ASSERT_NE (knob->getNameLabel(), nullptr);

    KnobSkinSettings missing;
    skin.readKnobSettings (mixerWidget (skin, "noSuchKnob"), missing);
    EXPECT_EQ (makeSkinnedKnob<TavrinRotaryKnob> (missing), nullptr);
}
