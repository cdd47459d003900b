/*
 * Checks how skin elements turn into widgets. An XML element is read into a settings or properties
 * record, and a makeSkinned function builds the widget from that record; the skin's own create
 * functions go from element to widget in one call. Most tests load the embedded skin through
 * LoadedSkin and then use either its own elements or small ones written inline. Each test has its
 * own SkinManager, so cached images, typefaces and missing-element records don't carry over
 * between tests.
 */
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/LogCapture.h"
#include "tests/widgets/TestSkin.h"
#include "widgets/ZEBMultiLineLabelComponent.h"
#include "widgets/ZEBProgressBar.h"
#include "widgets/ZEBSpinControl.h"
#include "widgets/list/ZebScrollableListCtrl.h"
#include "widgets/skin/SkinnedControls.h"

#include "widgets/VortanReadout.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBSliderButton.h"

#include <gtest/gtest.h>

namespace
{
// Gives a test a skin that is already loaded. The check is an EXPECT because googletest's fatal
// assertions return from the function and can't be used in a constructor; a failed load is
// therefore reported while the test body still runs.
struct LoadedSkin
{
    LoadedSkin() { EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk()); }

    SkinManager skin;
};

// The mixer's knob and fader: classes of their own derived from the kit's,
// the fader with an argument of its own before the kit's.
struct MixerKnob : public ZEBRotaryKnob
{
    using ZEBRotaryKnob::ZEBRotaryKnob;
};

struct MixerFader : public ZEBSliderComponent
{
    // Takes the slot first and forwards the rest to the base unchanged. In
    // makeSkinnedSlider<MixerFader> (settings, "Level", 5) the 5 arrives here as slotIndex, so the
    // factory has to put a caller's extra arguments ahead of its own.
    template <typename... Args>
    explicit MixerFader (int slotIndex, Args&&... args) : ZEBSliderComponent (std::forward<Args> (args)...), slot (slotIndex)
    {
    }

    int slot;
};

// Lets a font be compared with a skin typeface by name, since a Font and a Typeface are different
// types.
juce::String familyOf (const juce::Font& font)
{
    return font.getTypefaceName();
}
} // namespace

TEST (SkinFactories, AMissingElementIsReportedOnceByItsName)
{
    SkinManager skin;
    auto result = juce::Result::ok();
    skin.loadFromMemory (result, R"(<SKIN skinEngineVersion="3" skin="r.zip"><MixerSkin><Widget name="slider"/></MixerSkin></SKIN>)", 3.0);
    ASSERT_TRUE (result.wasOk());

    // Set up after the load, so that anything logged while loading stays out of the line count
    // below.
    LogCapture log;
    EXPECT_NE (skin.findWidget ("MixerSkin", "slider"), nullptr);
    // Sixteen failed lookups, eight for each name, must leave two records and two log lines. The
    // names cover both ways to miss: MixerSkin exists but has no delayKnob, while the
    // IRCaptureSkin section is absent altogether.
    for (int strip = 0; strip < 8; ++strip)
    {
        EXPECT_EQ (skin.findWidget ("MixerSkin", "delayKnob"), nullptr);
        EXPECT_EQ (skin.findWidget ("IRCaptureSkin", "spinControl1"), nullptr);
    }

    // The list keeps the order of first lookup and leaves out the slider, which was found.
    EXPECT_EQ (skin.getMissingElements(), juce::StringArray ({ "MixerSkin/delayKnob", "IRCaptureSkin/spinControl1" }));
    // Fatal, because the next lines index into the captured lines.
    ASSERT_EQ (log.lines.size(), 2);
    EXPECT_TRUE (log.lines[0].contains ("MixerSkin/delayKnob"));
    EXPECT_TRUE (log.lines[1].contains ("IRCaptureSkin/spinControl1"));
}

TEST (SkinFactories, KnobsOfAnyKnobClassComeFromTheirRecordWithLabelAndReadout)
{
    LoadedSkin loaded;
    auto* element = loaded.skin.findWidget ("MixerSkin", "lowCutKnob");
    ASSERT_NE (element, nullptr);

    KnobSkinSettings settings;
    loaded.skin.readKnobSettings (element, settings);
    auto knob = makeSkinnedKnob<MixerKnob> (settings);
    ASSERT_NE (knob, nullptr);

    // Local bounds start at 0, 0, so this also requires controlBounds to be relative to the knob
    // itself and not to its parent.
    EXPECT_EQ (knob->getLocalBounds(), settings.controlBounds);
    EXPECT_TRUE (knob->getWantsKeyboardFocus());
    ASSERT_NE (knob->getNameLabel(), nullptr);
    EXPECT_EQ (familyOf (knob->getNameLabel()->getFont()), settings.labelTypeface->getName());
    ASSERT_NE (knob->getReadout(), nullptr);
    // Compares the position alone; the readout's size is not checked against the record here.
    EXPECT_EQ (knob->getReadout()->getPosition(), settings.fieldPosition.getPosition());
    EXPECT_EQ (familyOf (knob->getReadout()->getFont()), settings.fieldTypeface->getName());

    EXPECT_EQ (makeSkinnedKnob (KnobSkinSettings()), nullptr) << "a record never read builds no knob";
}

TEST (SkinFactories, FadersOfAnyFaderClassComeFromTheirRecord)
{
    LoadedSkin loaded;
    SliderSkinSettings settings;
    loaded.skin.readSliderSettings (loaded.skin.findWidget ("MixerSkin", "slider"), settings);
    // Stops here if the embedded slider could not be read, since a record that isn't valid would
    // make the failures below misleading.
    ASSERT_TRUE (settings.valid);

    auto fader = makeSkinnedSlider<MixerFader> (settings, "Level", 5);
    ASSERT_NE (fader, nullptr);
    EXPECT_EQ (fader->slot, 5);
    EXPECT_EQ (fader->getLocalBounds(), settings.controlBoundsWithoutUnits);
    ASSERT_NE (fader->getThumb(), nullptr);
    EXPECT_EQ (fader->getThumb()->getTooltip(), "Level");
    ASSERT_NE (fader->getReadout(), nullptr);
    // The position 180, 22 is expected from the embedded layout's mixer slider, while the size
    // follows the field's background image. Moving the field in that layout means changing these
    // numbers too.
    EXPECT_EQ (fader->getReadout()->getBounds(), juce::Rectangle<int> (180, 22, settings.fieldBackground.getWidth(), settings.fieldBackground.getHeight()));

    EXPECT_EQ (makeSkinnedSlider (SliderSkinSettings(), "Level"), nullptr);
}

TEST (SkinFactories, FaderReadoutColoursAreNumbersOnly)
{
    TestSkin test ({});
    // The last case shows that a colour name is not looked up: the hex digits are picked out of
    // the text and the other letters skipped. From "zebYellow" that leaves e, b, e, hence
    // 0x00000EBE with an alpha of zero.
    const struct
    {
        const char* text;
        juce::uint32 expected;
    } cases[] = { { "FFD8D8D8", 0xFFD8D8D8 }, { "ffd8d8d8", 0xFFD8D8D8 }, { "zebYellow", 0x00000EBE } };
    for (const auto& c : cases)
    {
        // A fresh record for each case, so a colour left from the case before can't make this one
        // pass.
        SliderSkinSettings settings;
        test.skin.readSliderSettings (widgetElement (juce::String ("fieldFontColor=\"") + c.text + "\"").get(), settings);
        EXPECT_EQ (settings.fieldFontColour.getARGB(), c.expected) << c.text;
    }
}

TEST (SkinFactories, SpinControlComesFromItsElementWithTheSkinsStepButtons)
{
    LoadedSkin loaded;
    // The interval of 5 from a minimum of 1 gives 1, 6, 11 and so on. The initial value 7 lies off
    // those steps on purpose of the check below: it must be kept as given, not snapped.
    const auto element = widgetElement (R"(bounds="10,20,84,28" width="60" minVal="1" maxVal="64" interval="5" initialValue="7")");
    auto spin = loaded.skin.createSpinControl (element.get());
    ASSERT_NE (spin, nullptr);

    EXPECT_EQ (spin->getBounds(), juce::Rectangle<int> (10, 20, 84, 28));
    EXPECT_EQ (spin->getValue(), 7);
    // The editor is 2 pixels narrower than the element's width of 60, which is separate from the
    // control's full width of 84.
    EXPECT_EQ (spin->getEditor().getWidth(), 58);
    ASSERT_NE (spin->getIncrementButton(), nullptr);
    ASSERT_NE (spin->getDecrementButton(), nullptr);
    // Comparing two juce::Image objects tests whether they share the same pixel data, not whether
    // they look alike. The buttons must therefore hold the image the skin hands out, and getImage
    // must return that same one again.
    EXPECT_EQ (spin->getIncrementButton()->getNormalImage(), loaded.skin.getImage ("plus.png"));
    EXPECT_EQ (spin->getDecrementButton()->getDownImage(), loaded.skin.getImage ("minus-down.png"));
    EXPECT_EQ (loaded.skin.createSpinControl (nullptr), nullptr);
}

TEST (SkinFactories, ProgressBarAndMultiLineLabelComeFromTheirElements)
{
    LoadedSkin loaded;
    const auto barElement = widgetElement (R"(bounds="15,260,580,20" backgroundColor="ffe4e4e4" foregroundColor="ffdf7824" text="Working")");
    auto bar = loaded.skin.createProgressBar (barElement.get());
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (15, 260, 580, 20));
    EXPECT_EQ (bar->findColour (juce::ProgressBar::foregroundColourId), juce::Colour (0xFFDF7824));
    EXPECT_EQ (bar->findColour (juce::ProgressBar::backgroundColourId), juce::Colour (0xFFE4E4E4));
    // The text is read from the record because it is optional there: present when the element
    // gives one, empty otherwise.
    EXPECT_EQ (loaded.skin.readProgressBarProperties (barElement.get()).text, juce::String ("Working"));
    EXPECT_FALSE (loaded.skin.readProgressBarProperties (widgetElement ("bounds=\"1,2,3,4\"").get()).text.has_value()) << "a bar without a text keeps its percentage";

    // This element gives its place as four separate attributes instead of one bounds string; they
    // must combine to 12, 40, 300, 90.
    const auto labelElement = widgetElement (R"(positionX="12" positionY="40" width="300" height="90" font="_s.stf" backgroundColor="ff1c1c1c" fontColor="ffd8d8d8")");
    // The component name and the text are arguments from the caller, not attributes of the
    // element.
    auto label = loaded.skin.createMultiLineLabel (labelElement.get(), "LumaspanInfoLabel", "Lumaspan text");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (12, 40, 300, 90));
    EXPECT_EQ (label->getName(), "LumaspanInfoLabel");
    EXPECT_EQ (label->getText(), "Lumaspan text");
    EXPECT_EQ (label->findColour (juce::TextEditor::textColourId), juce::Colour (0xFFD8D8D8));
    EXPECT_EQ (label->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xFF1C1C1C));
    EXPECT_EQ (familyOf (label->getFont()), loaded.skin.getTypeface ("_s.stf")->getName());
}

TEST (SkinFactories, ListTakesOnlyWhatItsElementGives)
{
    LoadedSkin loaded;
    // Each row gives a different subset of attributes, and the flags say which optional fields the
    // record must then hold. The first and third rows take their bounds from viewportRect; the
    // second gives both rectangles, and bounds wins with 1, 2, 30, 40. Without namesColor the
    // names are black, and without backgroundColor the fill is transparent.
    const struct
    {
        const char* attributes;
        juce::Rectangle<int> bounds;
        bool mouseOver, numberFont, cellSize;
        juce::Colour names, fill;
    } cases[] = {
        { R"(viewportRect="5,6,300,200" mouseOverColor="ff102030")", { 5, 6, 300, 200 }, true, false, false, juce::Colours::black, {} },
        { R"(bounds="1,2,30,40" viewportRect="5,6,300,200" fontNumber="_s.stf" numbersFontSize="11" cellWidth="140" cellHeight="18")", { 1, 2, 30, 40 }, false, true, true, juce::Colours::black, {} },
        { R"(viewportRect="5,6,300,200" namesColor="FFD8D8D8" backgroundColor="FF141517")", { 5, 6, 300, 200 }, false, false, false, juce::Colour (0xFFD8D8D8), juce::Colour (0xFF141517) },
    };
    for (const auto& c : cases)
    {
        const auto element = widgetElement (c.attributes);
        // The element is used twice: here for the record, to see what counts as given, and below
        // for the list itself, to see the effect.
        const auto record = loaded.skin.readListProperties (element.get());
        EXPECT_EQ (record.bounds, c.bounds) << c.attributes;
        EXPECT_EQ (record.mouseOverColour.has_value(), c.mouseOver) << c.attributes;
        // No row gives a selection colour or a name font, so both must stay unset in all three.
        EXPECT_FALSE (record.selectionColour.has_value()) << c.attributes;
        EXPECT_EQ (record.numberFont.has_value(), c.numberFont) << c.attributes;
        EXPECT_EQ (record.cellWidth.has_value(), c.cellSize) << c.attributes;
        EXPECT_FALSE (record.nameFonts[0].has_value()) << c.attributes;

        auto list = loaded.skin.createScrollableList (element.get());
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getBounds(), c.bounds);
        // What an empty list says reads as its names do; it is filled only where the skin says.
        EXPECT_EQ (list->emptyListColour, c.names) << c.attributes;
        // Renders the list and samples a pixel just inside its corner. A default Colour is
        // transparent, so a list without a background must leave that pixel unpainted.
        EXPECT_EQ (list->createComponentSnapshot (list->getLocalBounds()).getPixelAt (1, 1), c.fill) << c.attributes;
    }
}

TEST (SkinFactories, TogglesComeFromEveryLayoutsSpelling)
{
    LoadedSkin loaded;
    // The rows differ in how they spell the same thing: the rectangle is bounds, toggleRect or
    // rect, and the outline is focusedOutlineColor, focusedOutlineColour or
    // focusedOutlineColourId. Only the first gives a textColor; the others expect red, the
    // fallback passed to the factory.
    const struct
    {
        const char* attributes;
        juce::Rectangle<int> bounds;
        juce::Colour outline, text;
    } cases[] = {
        { R"(text="User" bounds="20,84,100,28" focusedOutlineColor="00000000" buttonColor="FF34373C" textColor="FFD8D8D8")",
          { 20, 84, 100, 28 },
          juce::Colour (0x00000000),
          juce::Colour (0xFFD8D8D8) },
        { R"(text="Min Phase" toggleRect="295,70,85,25" buttonColor="FF34373C" focusedOutlineColour="FFDF7824" toolTip="Switch ON")",
          { 295, 70, 85, 25 },
          juce::Colour (0xFFDF7824),
          juce::Colours::red },
        // The metadata dialog's tick boxes.
        { R"(rect="20,0,24,22" focusedOutlineColourId="FF112233" buttonColor="FF34373C")",
          { 20, 0, 24, 22 },
          juce::Colour (0xFF112233),
          juce::Colours::red },
    };
    for (const auto& c : cases)
    {
        // The element is a temporary that lives until the end of this statement, so the reader may
        // use it, but what it returns must not refer back to it.
        auto toggle = makeSkinnedToggle (loaded.skin.readToggleProperties (*widgetElement (c.attributes)), juce::Colours::red);
        ASSERT_NE (toggle, nullptr) << c.attributes;
        EXPECT_EQ (toggle->getBounds(), c.bounds) << c.attributes;
        // The toggle carries its outline under the text editor's colour id and its fill under the
        // text button's, so code that draws it has to look them up by those ids.
        EXPECT_EQ (toggle->findColour (juce::TextEditor::focusedOutlineColourId), c.outline) << c.attributes;
        EXPECT_EQ (toggle->findColour (juce::TextButton::buttonColourId), juce::Colour (0xFF34373C)) << c.attributes;
        // One text colour sets the caption, the tick and the disabled tick alike.
        for (auto id : { juce::ToggleButton::textColourId, juce::ToggleButton::tickColourId, juce::ToggleButton::tickDisabledColourId })
            EXPECT_EQ (toggle->findColour (id), c.text) << c.attributes;
    }
    // The second row is built again because it has both a text and a tooltip to check.
    auto toggle = makeSkinnedToggle (loaded.skin.readToggleProperties (*widgetElement (cases[1].attributes)), {});
    EXPECT_EQ (toggle->getName(), "w");
    EXPECT_EQ (toggle->getButtonText(), "Min Phase");
    EXPECT_EQ (toggle->getTooltip(), "Switch ON");
    EXPECT_EQ (makeSkinnedToggle (ToggleSkinProperties(), {}), nullptr) << "a record never read builds no toggle";
}

TEST (SkinFactories, TextBoxTakesOnlyTheColoursItsElementGives)
{
    LoadedSkin loaded;
    // An untouched editor supplies the expected colours, so the test doesn't depend on what the
    // look-and-feel's values are.
    const juce::TextEditor plain;
    auto coloured = makeSkinnedTextBox (loaded.skin.readTextBoxProperties (*widgetElement (R"(bounds="100,50,270,20" backgroundColor="FF141517" textColor="FFD8D8D8" outlineColor="FF3A3D42")")));
    auto bare = makeSkinnedTextBox (loaded.skin.readTextBoxProperties (*widgetElement (R"(bounds="100,90,585,20")")));
    ASSERT_NE (coloured, nullptr);
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (coloured->getName(), "w");
    EXPECT_EQ (coloured->getBounds(), juce::Rectangle<int> (100, 50, 270, 20));
    EXPECT_EQ (bare->getBounds(), juce::Rectangle<int> (100, 90, 585, 20));

    const std::pair<int, juce::Colour> colours[] = {
        { juce::TextEditor::backgroundColourId, juce::Colour (0xFF141517) },
        { juce::TextEditor::textColourId, juce::Colour (0xFFD8D8D8) },
        { juce::TextEditor::outlineColourId, juce::Colour (0xFF3A3D42) },
    };
    for (const auto& [id, colour] : colours)
    {
        EXPECT_EQ (coloured->findColour (id), colour) << id;
        // Two checks for the bare box: no colour was set on the component itself, and the lookup
        // therefore ends at the same value as for the plain editor. Setting a matching default
        // explicitly would pass the second but fail the first.
        EXPECT_FALSE (bare->isColourSpecified (id)) << id << ": the look-and-feel's stays";
        EXPECT_EQ (bare->findColour (id), plain.findColour (id)) << id;
    }
}

TEST (SkinFactories, BubbleKeepsItsDefaultsForWhatItsElementLeavesOut)
{
    LoadedSkin loaded;
    // The expected values come from a default-constructed record, so changing a default needs no
    // change here.
    const BubbleSkinProperties defaults;
    const auto bare = loaded.skin.readBubbleProperties (*widgetElement (""));
    EXPECT_EQ (bare.font.getHeight(), defaults.font.getHeight());
    EXPECT_EQ (bare.textColour, defaults.textColour);
    EXPECT_EQ (bare.backgroundColour, defaults.backgroundColour);
    EXPECT_EQ (bare.popTimeMs, defaults.popTimeMs);

    // Gives all the attributes the bare element left out, so each field checked above is now seen
    // to be replaced.
    const auto given = loaded.skin.readBubbleProperties (*widgetElement (R"(font="_lug.stf" fontBold="1" fontSize="15" fontColor="FFD8D8D8" backgroundColor="FF3A3D42" bubblePopTime="3000")"));
    EXPECT_EQ (given.font.getHeight(), 15.0f);
    EXPECT_TRUE (given.font.isBold());
    EXPECT_EQ (familyOf (given.font), loaded.skin.getTypeface ("_lug.stf")->getName());
    EXPECT_EQ (given.textColour, juce::Colour (0xFFD8D8D8));
    EXPECT_EQ (given.backgroundColour, juce::Colour (0xFF3A3D42));
    // The attribute's number is taken over as milliseconds, without conversion.
    EXPECT_EQ (given.popTimeMs, 3000);
}
