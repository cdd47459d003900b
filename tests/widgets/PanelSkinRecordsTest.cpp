// The panel readers: each element becomes a typed record with its place, and
// the panel places and colours its parts from the record alone.

#include "tests/widgets/TestSkin.h"
#include "widgets/ZEBGraphComponent.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/skin/SkinnedControls.h"

#include <gtest/gtest.h>

namespace
{
// Wraps bare attributes into an element of an arbitrary tag name. The attributes must be
// well-formed, since parseXML returns null otherwise and the callers dereference the result.
std::unique_ptr<juce::XmlElement> sectionElement (const juce::String& attributes)
{
    return juce::parseXML ("<SomeSkin " + attributes + "/>");
}

/** The colour the label's editor opens with. */
juce::Colour editorColour (juce::Label& label, int id)
{
    // A label has a text editor only while it is being edited, so its editor colours can be looked
    // up only after opening one.
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    // Without an editor the answer is transparent black, which matches none of the colours
    // expected here, so the check fails instead of dereferencing null.
    const auto colour = editor != nullptr ? editor->findColour (id) : juce::Colours::transparentBlack;
    // Hiding destroys the editor, which is why the colour is copied first; true discards the
    // edited text.
    label.hideEditor (true);
    return colour;
}
} // namespace

TEST (PanelSkinRecords, PanelBoxTakesItsPlaceSizeAndColours)
{
    TestSkin test ({ { "w21-divider.png", juce::Colour (0xFF3A3D42), 300, 2 } });
    // The bounds are put together from separate numbers, and a missing one counts as 0: the second
    // case has a position but no size and gives 8,262,0,0. A missing background colour stays unset
    // instead of becoming some default.
    const struct
    {
        juce::String attributes;
        juce::Rectangle<int> bounds;
        std::optional<juce::Colour> background;
    } cases[] = {
        { R"(width="420" height="180" backgroundColor="FF2C2E33")", { 0, 0, 420, 180 }, juce::Colour (0xFF2C2E33) },
        { R"(positionX="8" positionY="262" icon="w21-divider.png")", { 8, 262, 0, 0 }, std::nullopt },
        // A rectangle of its own stands over the separate numbers.
        { R"(bounds="1,2,3,4" positionX="8" positionY="262" width="9" height="9")", { 1, 2, 3, 4 }, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto box = test.skin.readPanelBox (*sectionElement (c.attributes));
        // A box counts as valid even when its element names neither a size nor a colour.
        EXPECT_TRUE (box.valid);
        EXPECT_EQ (box.bounds, c.bounds) << c.attributes;
        EXPECT_EQ (box.backgroundColour, c.background) << c.attributes;
    }
    // The width of 300 is that of the picture registered above, so the icon was found by its name.
    EXPECT_EQ (test.skin.readPanelBox (*widgetElement (R"(icon="w21-divider.png")")).image.getWidth(), 300);

    // The reader answers to the attribute in exactly this spelling, backgroudBounds, so it has to
    // stay as written.
    const auto dialog = test.skin.readPanelBox (*sectionElement (R"(backgroudBounds="0,0,1026,648" dlgBounds="0,0,520,404" dlgColor="FF2C2E33")"));
    EXPECT_EQ (dialog.backgroundBounds, juce::Rectangle<int> (0, 0, 1026, 648));
    EXPECT_EQ (dialog.dialogColour, juce::Colour (0xFF2C2E33));
    EXPECT_FALSE (test.skin.readPanelBox (*sectionElement ({})).dialogColour.has_value());
}

// A dialog the skin places at 0,0 stands centred over the window, a half
// pixel going to the even side; one placed anywhere else stays there.
TEST (PanelSkinRecords, DialogAtTheOriginStandsCentred)
{
    TestSkin test ({});
    // Even margins divide exactly: (1026 - 520) / 2 = 253 and (648 - 404) / 2 = 122. The odd size
    // leaves 252.5 and 121.5, which become 252 and 122, so neither cutting off nor rounding halves
    // up would pass. Without dlgBounds there is nothing to centre and the rectangle stays empty.
    const struct
    {
        const char* attributes;
        juce::Rectangle<int> dialog;
    } cases[] = {
        { R"(backgroudBounds="0,0,1026,648" dlgBounds="0,0,520,404")", { 253, 122, 520, 404 } },
        { R"(backgroudBounds="0,0,1026,648" dlgBounds="0,0,521,405")", { 252, 122, 521, 405 } },
        { R"(backgroudBounds="0,0,1026,648" dlgBounds="212,72,600,504")", { 212, 72, 600, 504 } },
        { R"(backgroudBounds="0,0,1026,648")", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (test.skin.readPanelBox (*sectionElement (c.attributes)).dialogBounds, c.dialog) << c.attributes;
}

TEST (PanelSkinRecords, PlotStandsWhereItsElementSays)
{
    // The two pictures differ in height, 160 and 120, so the checks can tell which one landed in
    // which field.
    TestSkin test ({ { "w21-freq.png", juce::Colour (0xFF141517), 320, 160 }, { "w21-time.png", juce::Colour (0xFF141517), 320, 120 } });
    const auto look = test.skin.readPlotProperties (*widgetElement (
        R"(backgroundFreq="w21-freq.png" backgroundTime="w21-time.png" drawableBounds="30,10,280,130" lineColor="FFFFBC00" lineThickness="2" centerYZero="1" positionX="12" positionY="300")"));
    EXPECT_EQ (look.background.getHeight(), 160);
    EXPECT_EQ (look.timeBackground.getHeight(), 120);
    EXPECT_EQ (look.curveArea, juce::Rectangle<int> (30, 10, 280, 130));
    EXPECT_TRUE (look.centredZero);

    // The component takes its position from the record, so the caller does not have to place it.
    auto plot = makeSkinnedPlot (look);
    ASSERT_NE (plot, nullptr);
    EXPECT_EQ (plot->getPosition(), juce::Point<int> (12, 300));
    EXPECT_EQ (makeSkinnedPlot (PlotSkinProperties()), nullptr) << "a record never read builds no plot";

    // Neither backgroundFreq nor backgroundTime is given here, only the plain attribute.
    const auto single = test.skin.readPlotProperties (*widgetElement (R"(background="w21-time.png")"));
    EXPECT_EQ (single.background.getHeight(), 120) << "a plot with one picture takes it as its background";
}

TEST (PanelSkinRecords, KnobsAndFadersCarryTheirPlace)
{
    TestSkin test ({});
    KnobSkinSettings knob;
    // The knob and slider readers fill a record handed to them, while the overlay reader returns
    // one. The element is gone at the end of the statement, and the record is checked after that.
    test.skin.readKnobSettings (widgetElement (R"(positionX="170" positionY="60" labelText="Delay" controlWidth="48" controlHeight="64")").get(), knob);
    EXPECT_EQ (knob.position, juce::Point<int> (170, 60));
    EXPECT_EQ (knob.labelText, "Delay");

    SliderSkinSettings fader;
    test.skin.readSliderSettings (widgetElement (R"(positionX="43" positionY="4")").get(), fader);
    EXPECT_EQ (fader.position, juce::Point<int> (43, 4));

    const auto overlay = test.skin.readOverlayProperties (widgetElement (R"(color="991C1C1C" width="323" height="127" positionX="3" positionY="2")").get(), "dim");
    EXPECT_EQ (overlay.position, juce::Point<int> (3, 2));
}

// The slot's, the rename dialog's, the capture dialog's and the mix's names
// are edited in place: one record and one way give each its colours.
TEST (PanelSkinRecords, EditableNamesTakeTheirColoursOneWay)
{
    TestSkin test ({});
    // The names stand for the hex values used in the attributes below, written as alpha, red,
    // green, blue.
    const juce::Colour outline (0xFF3A3D42), accentDim (0xFFA47C16), well (0xFF141517), text (0xFFD8D8D8);

    ZEBLabelComponent slot;
    // Here the attributes colour the editor alone: the outline and the focused outline each keep
    // their own value, and the resting label gets no frame.
    applyEditableNameSkin (slot, test.skin.readEditableNameProperties (*widgetElement (R"(outlineColourId="FF3A3D42" focusedOutlineColourId="FFA47C16" textColourId="FFD8D8D8" highlightColourId="FFA47C16" highlightedTextColourId="FFFFFFFF" caretColourId="FFFFBC00")")));
    EXPECT_EQ (editorColour (slot, juce::TextEditor::outlineColourId), outline);
    EXPECT_EQ (editorColour (slot, juce::TextEditor::focusedOutlineColourId), accentDim);
    EXPECT_EQ (editorColour (slot, juce::TextEditor::highlightedTextColourId), juce::Colours::white);
    EXPECT_EQ (editorColour (slot, juce::CaretComponent::caretColourId), juce::Colour (0xFFFFBC00));
    // isColourSpecified looks at the label itself, whereas findColour would fall back to the
    // look-and-feel and could not show that nothing was set.
    EXPECT_FALSE (slot.isColourSpecified (juce::Label::outlineColourId)) << "an unframed name draws no outline of its own";
    EXPECT_FALSE (slot.isColourSpecified (juce::Label::backgroundColourId));

    ZEBLabelComponent rename;
    // This element uses other attribute names. Its single editor outline has to serve both states,
    // so the focused outline below equals the normal one.
    applyEditableNameSkin (rename, test.skin.readEditableNameProperties (*widgetElement (R"(normalBgColor="FF141517" editorOutlineColor="FF3A3D42")")));
    EXPECT_EQ (rename.findColour (juce::Label::backgroundColourId), well);
    EXPECT_EQ (editorColour (rename, juce::TextEditor::outlineColourId), outline);
    EXPECT_EQ (editorColour (rename, juce::TextEditor::focusedOutlineColourId), outline);
    EXPECT_FALSE (rename.isColourSpecified (juce::CaretComponent::caretColourId)) << "the caret stays the look-and-feel's";

    ZEBLabelComponent mix;
    // The same outlineColourId that stayed inside the editor for the slot also frames the label
    // here, where a background is given as well.
    applyEditableNameSkin (mix, test.skin.readEditableNameProperties (*widgetElement (R"(backgroundColourId="FF141517" outlineColourId="FF3A3D42" textColourId="FFD8D8D8" focusedOutlineColourId="FFA47C16")")));
    EXPECT_EQ (mix.findColour (juce::Label::backgroundColourId), well);
    EXPECT_EQ (mix.findColour (juce::Label::outlineColourId), outline);
    EXPECT_EQ (mix.findColour (juce::Label::textColourId), text);
    // The label's outline while edited is the one its editor shows focused.
    EXPECT_EQ (editorColour (mix, juce::TextEditor::focusedOutlineColourId), outline);
    EXPECT_EQ (editorColour (mix, juce::TextEditor::textColourId), text);
}

TEST (PanelSkinRecords, MetadataLabelsAndRowsHaveTheirDefaults)
{
    TestSkin test ({});
    // Only a rectangle and a text are given, so the font height of 15, the left alignment and the
    // black text are the reader's defaults.
    const auto bare = test.skin.readPlainLabelProperties (*widgetElement (R"(rect="14,14,36,20" text="File")"));
    EXPECT_EQ (bare.bounds, juce::Rectangle<int> (14, 14, 36, 20));
    EXPECT_EQ (bare.text, "File");
    EXPECT_FLOAT_EQ (bare.font.getHeight(), 15.0f);
    EXPECT_EQ (bare.justification, juce::Justification::centredLeft);
    EXPECT_EQ (bare.textColour, juce::Colours::black);

    const auto field = test.skin.readPlainLabelProperties (*widgetElement (
        R"(fontSize="13" textJustify="36" fontColor="FF989898" textColourId="FFD8D8D8" backgroundColourId="FF141517" outlineColourId="FF3A3D42" outlineWhenEditingColourId="FFA47C16")"));
    EXPECT_FLOAT_EQ (field.font.getHeight(), 13.0f);
    // The number 36 is JUCE's own flag value for centred: 4 for horizontally centred plus 32 for
    // vertically centred.
    EXPECT_EQ (field.justification, juce::Justification::centred);
    EXPECT_EQ (field.textColour, juce::Colour (0xFFD8D8D8)) << "a field's text colour stands over the font colour";
    EXPECT_EQ (field.background, juce::Colour (0xFF141517));
    EXPECT_EQ (field.outlineWhenEditing, juce::Colour (0xFFA47C16));

    // The row mixes kinds of values: numbers, 1 and 0 read as true and false, and a list split at
    // its commas.
    const auto row = test.skin.readMetaRowProperties (*juce::parseXML (
        R"(<MetaCtrl metaId="9" name="Mic Position" preFix=" " y="248" availableValues="Cap,Cap Edge,Other" defaultCheckFile="1" defaultCheckCab="0"/>)"));
    EXPECT_EQ (row.name, "Mic Position");
    // A prefix of one space must survive, so the value may not be trimmed.
    EXPECT_EQ (row.prefix, " ");
    EXPECT_EQ (row.metaId, 9);
    // Only commas separate the values; the space inside "Cap Edge" stays.
    EXPECT_EQ (row.availableValues, juce::StringArray ({ "Cap", "Cap Edge", "Other" }));
    EXPECT_TRUE (row.checkFile);
    EXPECT_FALSE (row.checkCab);
    EXPECT_EQ (row.y, 248);
}
