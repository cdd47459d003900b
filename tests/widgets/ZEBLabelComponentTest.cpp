/*
 * Builds labels from one-element skin XML, or directly, and checks their bounds, text, colours,
 * group lines and placeholder, and the events they send. Attribute strings go through widget()
 * into SkinManager::createLabel, and the label that comes back is questioned through its getters
 * or drawn into an image whose pixels are read. The tests that need a pointer, keys or an editor
 * put the label into a WidgetTestWindow and run the message loop before they look at the outcome.
 * Expected text widths are computed from the same font at run time, so they don't depend on the
 * fonts installed.
 */
#include "widgets/ZEBLabelComponent.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

namespace
{
// The attributes are pasted into the markup as they stand, so special characters must already be
// escaped. juce::parseXML returns null when the result isn't well formed.
std::unique_ptr<juce::XmlElement> widget (const juce::String& attributes)
{
    return juce::parseXML ("<Widget name=\"w\" " + attributes + "/>");
}

// The skin and the element are destroyed on return, so what the tests examine is a label that has
// outlived both of its sources.
std::unique_ptr<ZEBLabelComponent> labelFrom (const juce::String& attributes)
{
    SkinManager skin;
    const auto element = widget (attributes);
    return skin.createLabel (element.get(), {});
}

// The brightest red level the label draws inside an area of itself.
int brightestRed (juce::Component& c, juce::Rectangle<int> area)
{
    // A snapshot paints the component straight into an image, so no window is needed. Its pixels
    // match the component's own coordinates at the default scale of 1, which lets callers pass
    // areas taken from getLocalBounds().
    const auto image = c.createComponentSnapshot (c.getLocalBounds());
    // Starting at 0 means that an empty area reads as black.
    int brightest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            brightest = juce::jmax (brightest, (int) image.getPixelAt (x, y).getRed());
    return brightest;
}

// A ChangeBroadcaster delivers its change messages asynchronously and merges those still pending.
// The count therefore moves only while the message loop runs, and two quick changes may arrive as
// one call.
class ChangeCounter : public juce::ChangeListener
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};
} // namespace

// Without width and height the label sizes itself: the text width is cut to a whole number and 4
// is added, and the height is the font size plus 4, so 15 gives 19. With no reader name, the text
// also serves as the component name.
TEST (ZEBLabelComponent, SkinLabelWithoutSizeFitsItsTextAndFont)
{
    const auto label = labelFrom ("positionX=\"5\" positionY=\"6\" text=\"Gain\" fontSize=\"15\" fontColor=\"FFD8D8D8\"");
    ASSERT_NE (label, nullptr);

    const auto font = juce::Font().withHeight (15.0f);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (5, 6, (int) font.getStringWidthFloat ("Gain") + 4, 19));
    EXPECT_EQ (label->getText(), "Gain");
    EXPECT_EQ (label->getName(), "Gain");
}

// The second argument takes precedence over the text for the component name. A null element gives
// a null label instead of an empty one.
TEST (ZEBLabelComponent, ReaderNameReplacesTheTextAsComponentName)
{
    SkinManager skin;
    const auto element = widget ("text=\"Gain\"");
    EXPECT_EQ (skin.createLabel (element.get(), "gainLabel")->getName(), "gainLabel");
    EXPECT_EQ (skin.createLabel (nullptr, "x"), nullptr);
}

// Sizes outside 0.1 to 10000 end at the nearer limit: 0 becomes 0.1 and 20000 becomes 10000.
// Without the attribute the height stays that of a default juce::Font, so a missing size isn't
// treated as 0.
TEST (ZEBLabelComponent, FontSizeIsClampedToWhatTheFontEngineDraws)
{
    const struct
    {
        const char* attributes;
        float height;
    } cases[] = {
        { "", juce::Font().getHeight() },
        { "fontSize=\"0\"", 0.1f },
        { "fontSize=\"20000\"", 10000.0f },
        { "fontSize=\"13\"", 13.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (labelFrom (juce::String ("width=\"80\" height=\"20\" ") + c.attributes)->getFont().getHeight(), c.height) << c.attributes;
}

// The colour attribute alone decides whether there are lines. With a colour and no style they turn
// down; with a style and no colour there are none, and the style reads as none too. Style words
// are matched without regard to case, and a number such as 7 is kept as it is, even though it
// isn't one of the named styles.
TEST (ZEBLabelComponent, GroupLinesStyleWidthAndPresence)
{
    const struct
    {
        const char* attributes;
        bool present;
        int style;
        float width;
    } cases[] = {
        { "groupLinesColor=\"FF3A3D42\" groupLinesStyle=\"none\" groupLinesWidth=\"2\"", true, ZEBLabelComponent::groupLinesNone, 2.0f },
        { "groupLinesColor=\"FF3A3D42\" groupLinesStyle=\"UP\"", true, ZEBLabelComponent::groupLinesUp, 0.0f },
        { "groupLinesColor=\"FF3A3D42\" groupLinesStyle=\"down\"", true, ZEBLabelComponent::groupLinesDown, 0.0f },
        { "groupLinesColor=\"FF3A3D42\" groupLinesStyle=\"7\"", true, 7, 0.0f },
        { "groupLinesColor=\"FF3A3D42\"", true, ZEBLabelComponent::groupLinesDown, 0.0f },
        { "groupLinesStyle=\"up\"", false, ZEBLabelComponent::groupLinesNone, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto label = labelFrom (juce::String ("width=\"80\" height=\"20\" ") + c.attributes);
        EXPECT_EQ (label->hasGroupLines(), c.present) << c.attributes;
        EXPECT_EQ (label->getGroupLinesStyle(), c.style) << c.attributes;
        EXPECT_FLOAT_EQ (label->getGroupLinesWidth(), c.width) << c.attributes;
    }
}

TEST (ZEBLabelComponent, GroupLinesFlankTheTextAndTurnUpOrDown)
{
    // A centred caption in a 200 x 40 label: lines on both sides at mid height,
    // end strokes at the outer edges going the style's way.
    for (const auto* style : { "up", "down", "none" })
    {
        auto label = labelFrom (juce::String ("width=\"200\" height=\"40\" text=\"Mix\" textJustify=\"centred\" fontSize=\"14\" ")
                                + "fontColor=\"FF000000\" backgroundColor=\"FF000000\" groupLinesColor=\"FFFF0000\" groupLinesWidth=\"2\" groupLinesStyle=\"" + style + "\"");
        // Text and background are both black, so a red level above half can come only from a group
        // line. The threshold leaves room for antialiased edges.
        const auto red = [&label] (int x, int y)
        { return label->createComponentSnapshot (label->getLocalBounds()).getPixelAt (x, y).getRed() > 0x80; };
        const auto upper = juce::String (style) == "up";
        const auto lower = juce::String (style) == "down";

        // Height 20 is the middle of the 40 px label, and x 30 and 170 are mirror images about the
        // centre at 100. The caption sits at that centre, where the line has to leave a gap.
        EXPECT_TRUE (red (30, 20)) << style;
        EXPECT_TRUE (red (170, 20)) << style;
        EXPECT_FALSE (red (100, 20)) << style;
        // Columns 0 and 199 are the outermost pixels. Row 8 lies above the line and row 32 below
        // it, so "up" colours just the first pair, "down" just the second, and "none" neither.
        EXPECT_EQ (red (0, 8), upper) << style;
        EXPECT_EQ (red (199, 8), upper) << style;
        EXPECT_EQ (red (0, 32), lower) << style;
        EXPECT_EQ (red (199, 32), lower) << style;
    }
}

TEST (ZEBLabelComponent, TextColourFromTheSkinOrAReadableDefault)
{
    // Taking the default from a plain label avoids fixing its exact colour here. The check that
    // follows is needed because a transparent default would make the comparisons below pass with
    // invisible text.
    const auto readableDefault = ZEBLabelComponent().findColour (juce::Label::textColourId);
    ASSERT_FALSE (readableDefault.isTransparent());

    const struct
    {
        const char* attributes;
        juce::Colour colour;
    } cases[] = {
        { "", readableDefault },
        { "fontColor=\"zebYellow\"", juce::Colour (0xFFFFBC00) },
        { "normalTextColor=\"FF909090\"", juce::Colour (0xFF909090) },
        { "normalBgColor=\"FF141517\"", readableDefault },
    };

    for (const auto& c : cases)
        EXPECT_EQ (labelFrom (juce::String ("width=\"80\" height=\"20\" text=\"x\" ") + c.attributes)->findColour (juce::Label::textColourId), c.colour) << c.attributes;
}

// The disabled text is blended over black, so its red level is the alpha times 255. Half alpha
// gives 128, which is what applies when useAlpha is off; an alpha of 0.25 gives 64.
TEST (ZEBLabelComponent, DisabledLabelDimsItsText)
{
    const struct
    {
        const char* attributes;
        int dimmedRed;
    } cases[] = {
        { "useAlpha=\"false\"", 128 },
        { "useAlpha=\"1\" alpha=\"0.25\"", 64 },
    };

    for (const auto& c : cases)
    {
        auto label = labelFrom (juce::String ("width=\"120\" height=\"30\" text=\"MMMM\" fontSize=\"20\" fontColor=\"FFFFFFFF\" backgroundColor=\"FF000000\" ") + c.attributes);
        // Two pixels are left out on each side so that the label's edge can't count as text.
        const auto inside = label->getLocalBounds().reduced (2);
        // Measured while enabled first, to prove that the wide strokes contain a pixel of nearly
        // full white. Otherwise a low value after disabling might just mean thin, antialiased
        // glyphs.
        EXPECT_GT (brightestRed (*label, inside), 240) << c.attributes;

        label->setEnabled (false);
        EXPECT_NEAR (brightestRed (*label, inside), c.dimmedRed, 12) << c.attributes;
    }
}

// White at alpha 0.4 over black gives 0.4 x 255 = 102. The level must stay there after disabling:
// dimming by half on top of it would give 51, far outside the tolerance of 12.
TEST (ZEBLabelComponent, EmptyLabelShowsItsPlaceholderAtItsOwnAlphaAlsoWhenDisabled)
{
    auto label = labelFrom ("width=\"120\" height=\"30\" fontSize=\"20\" fontColor=\"FFFFFFFF\" backgroundColor=\"FF000000\" emptyText=\"MMMM\" emptyTextAlpha=\"0.4\"");
    const auto inside = label->getLocalBounds().reduced (2);

    EXPECT_NEAR (brightestRed (*label, inside), 102, 12);
    label->setEnabled (false);
    EXPECT_NEAR (brightestRed (*label, inside), 102, 12);

    label->setText ("", juce::dontSendNotification);
    // With both the text and the placeholder empty, just the black background is left to draw.
    label->setEmptyText ({}, 1.0f);
    EXPECT_LT (brightestRed (*label, inside), 8);
}

// The line count is the text area's height divided by the font height, cut to a whole number: 40 /
// 15 gives 2. An explicit maxLineCount overrides it, and a label too low for one line still gets
// 1, since 4 / 15 would give 0.
TEST (ZEBLabelComponent, LinesFollowTheTextAreaUnlessCounted)
{
    auto automatic = labelFrom ("width=\"120\" height=\"40\" fontSize=\"15\" borderSize=\"0\"");
    EXPECT_EQ (automatic->getLinesForText(), 2);

    auto counted = labelFrom ("width=\"120\" height=\"40\" fontSize=\"15\" maxLineCount=\"1\"");
    EXPECT_EQ (counted->getLinesForText(), 1);

    auto tiny = labelFrom ("width=\"120\" height=\"4\" fontSize=\"15\" borderSize=\"0\"");
    EXPECT_EQ (tiny->getLinesForText(), 1);
}

// Fitting changes the width and leaves the position and height alone. An empty label shrinks to
// the width of the three blanks rather than to nothing.
TEST (ZEBLabelComponent, FitWidthToTextAddsThreeBlanks)
{
    ZEBLabelComponent label;
    label.setBounds (3, 4, 500, 20);
    label.fitWidthToText();
    // The font comes from the look and feel, because that is the one a juce::Label is drawn with.
    const auto font = label.getLookAndFeel().getLabelFont (label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (3, 4, (int) font.getStringWidthFloat ("   "), 20));

    label.setText ("Level", juce::dontSendNotification);
    label.fitWidthToText();
    EXPECT_EQ (label.getWidth(), (int) font.getStringWidthFloat ("Level   "));
}

// The record carries both an image of 10 x 8 and a drawable of 30 x 20. The drawable must be the
// one kept, while the position comes from the placement; its zero width and height are filled from
// the drawable, giving (2, 3, 30, 20).
TEST (ZEBLabelComponent, DrawableReplacesImageAndTheImagePlacementWins)
{
    juce::Image image (juce::Image::ARGB, 10, 8, true);
    juce::DrawableRectangle drawable;
    drawable.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 30, 20)));

    LabelSkinProperties record;
    record.valid = true;
    record.bounds = { 0, 0, 60, 30 };
    record.backgroundImage = image;
    record.backgroundDrawable = &drawable;
    record.backgroundPlacement = { 2, 3, 0, 0 };

    // Declared after the drawable, so the label is destroyed first and the pointer in the record
    // stays valid for the label's whole life.
    ZEBLabelComponent label;
    label.applySkinProperties (record);
    ASSERT_NE (label.getBackgroundDrawable(), nullptr);
    // A juce::DrawableImage here would mean that the plain image had been used.
    EXPECT_EQ (dynamic_cast<const juce::DrawableImage*> (label.getBackgroundDrawable()), nullptr);
    EXPECT_EQ (label.getBackgroundPlacement(), juce::Rectangle<int> (2, 3, 30, 20));
}

TEST (ZEBLabelComponent, TextIsTheDisplayTextAndPressesReportWhenAsked)
{
    WidgetTestWindow window;
    ZEBLabelComponent label;
    label.setBounds (10, 10, 100, 24);
    window.add (label);
    ChangeCounter listener;
    label.addChangeListener (&listener);

    // Even with sendNotification, a text change must not reach the change listener; the count of 0
    // below covers this as well as the click.
    label.setText ("Slot 3", juce::sendNotification);
    juce::String shown;
    label.getDisplayText (shown);
    EXPECT_EQ (shown, "Slot 3");

    window.click (window.centreOf (label));
    // Change messages arrive later, so a count of 0 means something only after the loop has had
    // time to deliver them.
    window.runFor (50);
    EXPECT_EQ (listener.calls, 0);

    label.enableMouseDownEvents();
    window.click (window.centreOf (label), WidgetTestWindow::right);
    EXPECT_TRUE (window.runUntil ([&]
                                  { return listener.calls == 1; }));
    EXPECT_EQ (label.getEventCode(), ZEBEffectParam::pressed);

    // Such a label is a control: the keys reach it and press it too.
    ASSERT_TRUE (window.focus (label));
    for (int code : { juce::KeyPress::spaceKey, juce::KeyPress::returnKey })
    {
        // Waiting for one key's event before sending the next keeps the two from being merged into
        // a single call.
        const auto before = listener.calls;
        EXPECT_TRUE (window.key (juce::KeyPress (code))) << code;
        EXPECT_TRUE (window.runUntil ([&]
                                      { return listener.calls == before + 1; }))
            << code;
    }

    label.setEnabled (false);
    window.click (window.centreOf (label));
    window.runFor (50);
    // The right click, the space key and the return key make 3; the click on the disabled label
    // adds nothing.
    EXPECT_EQ (listener.calls, 3);
    // The listener is declared last and so destroyed first; it has to leave the label's list
    // before that.
    label.removeChangeListener (&listener);
}

TEST (ZEBLabelComponent, StateColoursFollowThePointer)
{
    WidgetTestWindow window;
    auto label = labelFrom ("positionX=\"10\" positionY=\"10\" width=\"100\" height=\"24\" text=\"x\" normalTextColor=\"FF909090\" mouseOverTextColor=\"FFFFBC00\" normalBgColor=\"FF141517\" mouseOverBgColor=\"FF2C2E33\"");
    window.add (*label);
    // The state colour is written to the label's ordinary colour id, so findColour shows what is
    // being drawn.
    const auto text = [&label]
    { return label->findColour (juce::Label::textColourId); };

    EXPECT_EQ (text(), juce::Colour (0xFF909090));
    window.moveTo (window.centreOf (*label));
    EXPECT_TRUE (window.runUntil ([&]
                                  { return text() == juce::Colour (0xFFFFBC00); }));
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colour (0xFF2C2E33));

    // The label covers x 10 to 110 and y 10 to 34, so this point is well outside it.
    window.moveTo ({ 300, 200 });
    EXPECT_TRUE (window.runUntil ([&]
                                  { return text() == juce::Colour (0xFF909090); }));

    // A disabled label keeps its normal colour under the pointer. The short run gives a wrong
    // change time to show.
    label->setEnabled (false);
    window.moveTo (window.centreOf (*label));
    window.runFor (50);
    EXPECT_EQ (text(), juce::Colour (0xFF909090));
}

TEST (ZEBLabelComponent, EditorTakesTheInputRestrictions)
{
    WidgetTestWindow window;
    ZEBLabelComponent label;
    label.setBounds (10, 10, 100, 24);
    label.setEditable (true);
    // The limits are given to the label before its editor exists, so they must be handed on when
    // showEditor() creates it.
    label.setInputRestrictions (3, "0123456789");
    window.add (label);

    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    // The letter is refused and takes up no room, so 1, 2 and 3 fill the three places and the last
    // two digits are dropped.
    window.type ("1a2345");
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "123");
}
