/*
 * Lays out a set of controls in one window, most of them built from the embedded skin's own
 * elements, and paints them into a picture. The helpers look up a mixer element, turn it into a
 * knob or fader with a value set, and compute a plausible curve for the graph. The test places the
 * controls, lets the message loop run, takes a snapshot and searches parts of it for the accent
 * colour, then writes it as a PNG. The skin has to be loaded before anything is built from it.
 */
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBGraphComponent.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBLedComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBRotaryKnob.h"
#include "widgets/ZEBSliderComponent.h"
#include "widgets/ZEBToggleButton.h"
#include "widgets/skin/SkinValues.h"
#include "widgets/skin/SkinnedControls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::Colour amber (0xFFFFBC00);

// Returns a reference, so a missing section or element cannot be passed on as null. It throws
// instead, which fails the test with the widget's name; the ASSERT macros cannot be used in a
// function that returns a value.
const juce::XmlElement& mixerWidget (SkinManager& skin, const char* name)
{
    auto* section = skin.getSection ("MixerSkin");
    auto* element = section != nullptr ? section->getChildByAttribute ("name", name) : nullptr;
    if (element == nullptr)
        throw std::runtime_error (std::string ("the skin has no mixer widget ") + name);
    return *element;
}

// A knob as the mixer builds it from its skin element.
std::unique_ptr<ZEBRotaryKnob> knobFrom (SkinManager& skin, const juce::XmlElement& element, int unit, float position, const juce::String& text)
{
    // The settings are read from the element first and the knob is made from them. Position and
    // text are given separately and nothing here converts one into the other, so the caller must
    // keep them in step.
    KnobSkinSettings settings;
    skin.readKnobSettings (&element, settings);
    auto knob = makeSkinnedKnob (settings);
    knob->setDisplayText (element.getStringAttribute ("labelText"));
    knob->setUnit (unit);
    knob->setValue (position, text);
    return knob;
}

// The level fader as the mixer builds it from its skin element.
std::unique_ptr<ZEBSliderComponent> faderFrom (SkinManager& skin, const juce::XmlElement& element)
{
    SliderSkinSettings settings;
    skin.readSliderSettings (&element, settings);
    auto fader = makeSkinnedSlider (settings, "Level");
    fader->setUnit (1);
    fader->setValue (0.6935f, "0.00");
    return fader;
}

// A mix's frequency response: a low-cut shoulder, a presence bump and a high roll-off, 0..1.
std::vector<float> responseCurve (int points)
{
    // Needs at least two points, because the loop divides by points - 1.
    std::vector<float> curve ((size_t) points);
    for (int i = 0; i < points; ++i)
    {
        // Ten octaves up from 20 Hz give 20480 Hz, near enough to 20 kHz. With 256 points, i = 0
        // is octave 0 and i = 255 is octave 10.
        const auto octave = 10.0 * i / (points - 1); // 20 Hz .. 20 kHz
        // A smooth step that is at half height at octave 2, which is 80 Hz; the high cut falls to
        // half at octave 8.2, about 5.9 kHz.
        const auto lowCut = 1.0 / (1.0 + std::exp (-(octave - 2.0) * 2.5));
        const auto highCut = 1.0 / (1.0 + std::exp ((octave - 8.2) * 2.2));
        // A bell 0.12 high centred on octave 7, which is 2560 Hz.
        const auto presence = 0.12 * std::exp (-std::pow (octave - 7.0, 2.0) / 0.6);
        // The sum cannot exceed 0.72 + 0.12 + 0.08 = 0.92, and the 0.08 keeps the curve off the
        // bottom edge. At octave 7 it is about 0.67 + 0.12 + 0.08 = 0.87.
        curve[(size_t) i] = (float) (0.72 * lowCut * highCut + presence + 0.08);
    }
    return curve;
}
} // namespace

// Renders the kit's controls from the built-in skin and writes the picture to
// screenshots/widget-kit.png for review against the skin's art direction.
TEST (WidgetKitScreenshot, KnobSliderButtonsAndGraphFromTheEmbeddedSkin)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());

    // Declared after the skin and before the controls, so the controls are destroyed first, then
    // the window, then the skin.
    WidgetTestWindow window (720, 420);
    auto& panel = window.getContent();

    auto strip = skin.getImage ("mixer_strip.png");
    ASSERT_TRUE (strip.isValid());
    juce::ImageComponent stripBackground;
    stripBackground.setImage (strip);
    stripBackground.setBounds (16 + 3, 16, strip.getWidth(), strip.getHeight());
    // Added first so that it lies behind the controls placed on it.
    panel.addAndMakeVisible (stripBackground);

    auto fader = faderFrom (skin, mixerWidget (skin, "slider"));
    fader->setTopLeftPosition (16 + 43, 16 + 4);
    panel.addAndMakeVisible (*fader);

    auto mute = skin.createPaintedButton (&mixerWidget (skin, "muteButton"), true);
    auto solo = skin.createPaintedButton (&mixerWidget (skin, "soloButton"), true);
    solo->setToggleState (1);
    auto tools = skin.createDrawableButton (&mixerWidget (skin, "toolsButtonClosed"), "tools", nullptr);
    auto phase = skin.createDrawableButton (&mixerWidget (skin, "phaseInvertButtonOn"), "phase", nullptr);
    for (auto* c : std::initializer_list<juce::Component*> { mute.get(), solo.get(), tools.get(), phase.get() })
    {
        // These buttons already have their places from the skin, relative to the strip; adding 16
        // both ways moves them by the same margin as the rest of the group.
        c->setTopLeftPosition (c->getPosition() + juce::Point<int> (16, 16));
        panel.addAndMakeVisible (*c);
    }

    auto delay = knobFrom (skin, mixerWidget (skin, "delayKnob"), 4, 0.25f, "12.50");
    auto lowCut = knobFrom (skin, mixerWidget (skin, "lowCutKnob"), 2, 0.0f, "20");
    auto highCut = knobFrom (skin, mixerWidget (skin, "highCutKnob"), 2, 1.0f, "20000");
    for (auto* knob : { delay.get(), lowCut.get(), highCut.get() })
    {
        // Only the horizontal place is read from the skin, by looking the knob's element up again;
        // all three share one height.
        knob->setTopLeftPosition (16 + getSkinInt (mixerWidget (skin, knob == delay.get() ? "delayKnob" : knob == lowCut.get() ? "lowCutKnob"
                                                                                                                               : "highCutKnob"),
                                                   "positionX"),
                                  16 + 62);
        panel.addAndMakeVisible (*knob);
    }

    // One element serves both boxes. The second would cover the first, so it is moved down 28
    // pixels, from 168 to 196, and given its own text.
    const auto checkElement = juce::parseXML (R"(<Widget name="normalise" ctrlBounds="16,168,140,20" positionBtnX="0" positionBtnY="2" imageOff="checkbox_off.png" imageOn="checkbox_on.png" labelFont="_s.stf" labelFontSize="13" labelFontColor="FFD8D8D8" labelTextRect="24,0,116,20" labelTextJustify="centredLeft" text="Normalise"/>)");
    auto checkedBox = skin.createLabelledToggleButton (checkElement.get());
    checkedBox->setToggleState (true);
    auto clearBox = skin.createLabelledToggleButton (checkElement.get());
    clearBox->setTopLeftPosition (16, 196);
    clearBox->setDisplayText ("Auto trim");
    panel.addAndMakeVisible (*checkedBox);
    panel.addAndMakeVisible (*clearBox);

    const auto ledOnElement = juce::parseXML (R"(<Widget name="live" positionX="180" positionY="173" imageOn="led_on.png" imageOff="led_off.png"/>)");
    const auto ledOffElement = juce::parseXML (R"(<Widget name="clip" positionX="180" positionY="201" imageOn="led_on.png" imageOff="led_off.png"/>)");
    auto ledOn = skin.createLed (ledOnElement.get(), "live");
    auto ledOff = skin.createLed (ledOffElement.get(), "clip");
    // The disabled light is the counterexample for the colour check below.
    ledOff->setEnabled (false);
    panel.addAndMakeVisible (*ledOn);
    panel.addAndMakeVisible (*ledOff);

    ZEBGraphComponent graph (skin.getImage ("plot_frequency.png"), { 34, 8, 312, 148 }, amber, 2.0f, false);
    graph.setTopLeftPosition (348, 16);
    const auto curve = responseCurve (256);
    graph.setCurve (curve.data(), (int) curve.size());
    panel.addAndMakeVisible (graph);

    ZEBGraphComponent timePlot (skin.getImage ("plot_time.png"), { 34, 8, 312, 148 }, amber, 2.0f, true);
    timePlot.setTopLeftPosition (348, 216);
    // A decaying oscillation that crosses zero: it starts at 0.9, is near -0.68 at i = 7 and has
    // all but vanished by the last point.
    std::vector<float> impulse (256);
    for (size_t i = 0; i < impulse.size(); ++i)
        impulse[i] = (float) (std::exp (-0.04 * (double) i) * std::cos (0.45 * (double) i) * 0.9);
    timePlot.setCurve (impulse.data(), (int) impulse.size());
    panel.addAndMakeVisible (timePlot);

    // Gives pending messages time to be handled before the picture is taken.
    window.runFor (100);
    const auto shot = window.snapshot();

    // The art is there: the knob's amber pointer, the thumb's amber line, the curve.
    const auto amberIn = [&shot] (juce::Rectangle<int> area)
    {
        // Stops at the first match. Hue runs from 0 to 1 and amber lies near 0.123, so hues from
        // about 0.093 to 0.153 count. Grey has hue 0 and is passed over, and the brightness limit
        // leaves out dark browns of the same hue.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (std::abs (shot.getPixelAt (x, y).getHue() - amber.getHue()) < 0.03f && shot.getPixelAt (x, y).getBrightness() > 0.8f)
                    return true;
        return false;
    };
    // The controls are direct children of the window's content, so their bounds are also their
    // places in the snapshot.
    EXPECT_TRUE (amberIn (delay->getBounds()));
    EXPECT_TRUE (amberIn (fader->getBounds()));
    EXPECT_TRUE (amberIn (graph.getBounds()));
    EXPECT_TRUE (amberIn (ledOn->getBounds()));
    // Shows that the search can fail, and that a light switched off has no bright amber.
    EXPECT_FALSE (amberIn (ledOff->getBounds()));

    // The path depends on the directory the test is started from.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots/widget-kit.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // JUCE opens an existing file for writing at its end, so an old picture has to go first. The
    // colour checks above do not stop the test, so the picture is written even when one of them
    // fails.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
}
