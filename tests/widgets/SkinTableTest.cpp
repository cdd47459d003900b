// The binder's row options and the parts it makes beyond the kit's own
// classes, on elements of the program's skin and on art made by the test.

#include "widgets/skin/SkinTable.h"
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/TestSkin.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/skin/DeferredSkinImage.h"

#include <gtest/gtest.h>

namespace
{
// A knob of a panel's own class, as the mixer's is.
struct OwnKnob : public ZEBRotaryKnob
{
    using ZEBRotaryKnob::ZEBRotaryKnob;
};

// Holds one member for each row of optionsTable, all null until the bind, and counts the presses
// that reach the panel from its parts.
struct OptionsPanel : public juce::Component
{
    void mouseDown (const juce::MouseEvent& event) override
    {
        // A mouse listener gets the event with eventComponent set to the component pressed, so a
        // press on the bare panel is not counted.
        if (event.eventComponent != this)
            ++pressesOnParts;
    }

    std::unique_ptr<ZEBPaintedButton> mute, solo;
    std::unique_ptr<ZEBDrawableButton> tools, phase;
    std::unique_ptr<ZEBLabelComponent> legend;
    std::unique_ptr<ZEBOverlay> cover;
    std::unique_ptr<OwnKnob> knob;
    // Starts true so that false proves two things at once: the row's set-up ran, and the part was
    // already hidden when it did.
    bool phaseShownToItsSetUp = true;
    int pressesOnParts = 0;
};

// The last two bytes are the UTF-8 form of one character: 18 plain characters and this one make a
// length of 19 from 20 bytes. The text must therefore be read as UTF-8, or the length check fails.
constexpr const char* legendText = "indicates Lumaspan\xc3\x91";

// The second template argument is the pointer type of the panel's own knob class, which the
// lowCutKnob row points at. The table is built on the first call and shared by the tests after
// that, so it must stay constant.
const SkinTable<OptionsPanel, std::unique_ptr<OwnKnob>>& optionsTable()
{
    using P = OptionsPanel;
    using K = SkinKind;
    using O = SkinOption;
    static const SkinTable<P, std::unique_ptr<OwnKnob>> table {
        "Test",
        {
            { "muteButton", K::paintedButton, &P::mute, nullptr, O::toggledOn | O::disabled },
            { "soloButton", K::paintedButton, &P::solo },
            { "toolsButtonClosed", K::button, &P::tools, nullptr, O::disabled | O::noKeyboardFocus },
            { "phaseInvertButtonOn", K::button, &P::phase, nullptr, { O::hidden | O::onTop, [] (P& p, auto&, auto&)
                                                                      { p.phaseShownToItsSetUp = p.phase->isVisible(); } } },
            { "LumaspanLabel", K::squeezedLabel, &P::legend, legendText, O::handCursor | O::panelHearsMouse },
            { "enableStateOverlay", K::overlay, &P::cover },
            { "lowCutKnob", K::knob, &P::knob },
        },
    };
    return table;
}

// The elements the table names, taken from the sections of the program's skin that hold them.
std::unique_ptr<juce::XmlElement> testSection (const SkinManager& skin)
{
    // The elements come from two sections of the skin, while bindSection takes one, so they are
    // gathered under a new "Test" element, the name the table gives.
    const std::pair<const char*, const char*> elements[] = {
        { "MixerSkin", "muteButton" },
        { "MixerSkin", "soloButton" },
        { "MixerSkin", "toolsButtonClosed" },
        { "MixerSkin", "phaseInvertButtonOn" },
        { "MainSkin", "LumaspanLabel" },
        { "MixerSkin", "enableStateOverlay" },
        { "MixerSkin", "lowCutKnob" },
    };
    auto section = std::make_unique<juce::XmlElement> ("Test");
    // The new section owns its children, so each element is copied and the skin keeps its own. A
    // name that is not found is passed over without a failure here; it shows up later, when a test
    // looks at the part or the element.
    for (const auto& [sectionName, name] : elements)
        if (const auto* element = skin.findWidget (sectionName, name))
            section->addChildElement (new juce::XmlElement (*element));
    return section;
}

// Loads the skin, gathers the elements and binds the panel, in that order, since each step uses
// the one before. Members are destroyed in reverse order of declaration, so the panel and its
// parts go before the section and the skin they were made from.
struct BoundPanel
{
    BoundPanel()
    {
        // A fatal gtest assertion cannot be used in a constructor, so a failed load is recorded
        // and the bind still goes on.
        EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk());
        section = testSection (skin);
        bindSection (panel, panel, skin, *section, optionsTable());
    }

    SkinManager skin;
    std::unique_ptr<juce::XmlElement> section;
    OptionsPanel panel;
};
} // namespace

// Parts with options are set against parts without them, such as mute against solo, so that an
// option applied to every row would fail as surely as one applied to none.
TEST (SkinTable, RowOptionsSetUpEachPartBeforeTheRowsOwnSetUp)
{
    BoundPanel bound;
    auto& p = bound.panel;
    ASSERT_TRUE (p.mute && p.solo && p.tools && p.phase && p.legend);

    EXPECT_EQ (p.mute->getToggleState(), 1);
    EXPECT_FALSE (p.mute->isEnabled());
    EXPECT_EQ (p.solo->getToggleState(), 0) << "a row without options keeps the part as built";
    EXPECT_TRUE (p.solo->isEnabled());

    EXPECT_FALSE (p.tools->isEnabled());
    EXPECT_FLOAT_EQ (p.tools->getAlpha(), ZEBDrawableButton::dimmedAlpha) << "an image button dims as it is disabled";
    EXPECT_FALSE (p.tools->getWantsKeyboardFocus());
    EXPECT_TRUE (p.phase->getWantsKeyboardFocus()) << "an image button is a keyboard stop unless its row says";

    EXPECT_FALSE (p.phase->isVisible());
    EXPECT_TRUE (p.phase->isAlwaysOnTop());
    EXPECT_FALSE (p.phaseShownToItsSetUp) << "the row's own set-up runs after its options";
    EXPECT_TRUE (p.solo->isVisible());

    EXPECT_TRUE (p.legend->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (p.legend->getText(), juce::String::fromUTF8 (legendText));
    EXPECT_EQ (p.legend->getText().length(), 19) << "the symbol face's mark is one character";
}

TEST (SkinTable, ThePanelHearsTheMouseOnAPartWhoseRowSaysSo)
{
    BoundPanel bound;
    auto& p = bound.panel;
    ASSERT_NE (p.legend, nullptr);
    // Below the strip's controls, which lie within its top 130 pixels.
    p.setSize (480, 240);
    // The legend comes from another section than the buttons, so its own place was not laid out
    // beside theirs. At y 200 it is clear of them and still starts within the panel's height of
    // 240.
    p.legend->setTopLeftPosition (10, 200);
    WidgetTestWindow window;
    window.add (p);

    // The count runs on over both clicks: the legend's press makes it 1, and a press on solo that
    // reached the panel would make it 2.
    window.click (window.centreOf (*p.legend));
    EXPECT_EQ (p.pressesOnParts, 1);
    window.click (window.centreOf (*p.solo));
    EXPECT_EQ (p.pressesOnParts, 1) << "a part whose row does not say so keeps its mouse to itself";
}

TEST (SkinTable, APlainColourCoverIsPlacedWhereItsElementSaysHiddenAndOnTop)
{
    BoundPanel bound;
    const auto* element = bound.section->getChildByAttribute ("name", "enableStateOverlay");
    ASSERT_NE (element, nullptr);
    // The expected place is read from the element itself, so the test holds when the skin moves or
    // resizes the cover.
    const auto look = bound.skin.readOverlayProperties (element, "enableStateOverlay");
    // With an image this would no longer be a test of a plain-colour cover, so it stops here.
    ASSERT_FALSE (look.hasImage);

    auto& cover = *bound.panel.cover;
    EXPECT_EQ (cover.getBounds(), juce::Rectangle<int> (look.position.x, look.position.y, look.width, look.height));
    EXPECT_NE (cover.getPosition(), juce::Point<int>()) << "the element places it away from the corner";
    EXPECT_FALSE (cover.isVisible());
    EXPECT_TRUE (cover.isAlwaysOnTop());
}

TEST (SkinTable, AKnobOfThePanelsOwnClassIsPlacedCaptionedAndAChildOfThePanel)
{
    BoundPanel bound;
    ASSERT_NE (bound.panel.knob, nullptr);
    KnobSkinSettings settings;
    // The expected position and caption are read from the same element that the binder used, not
    // written here as numbers.
    bound.skin.readKnobSettings (bound.section->getChildByAttribute ("name", "lowCutKnob"), settings);

    auto& knob = *bound.panel.knob;
    EXPECT_EQ (knob.getPosition(), settings.position);
    juce::String caption;
    knob.getDisplayText (caption);
    EXPECT_EQ (caption, settings.labelText);
    // Two empty strings would pass the comparison above, so the caption must also hold some text.
    EXPECT_TRUE (caption.isNotEmpty());
    EXPECT_EQ (knob.getParentComponent(), &bound.panel);
    EXPECT_TRUE (knob.isVisible());
}

TEST (SkinTable, ArtShownAtOnceStartsDecodingWhenBoundAndOtherArtWhenFirstDrawn)
{
    TestSkin test ({ { "skin-table-shown.png", juce::Colours::red, 60, 40 }, { "skin-table-later.png", juce::Colours::blue, 60, 40 } });
    // Gives false both for an image that is not a deferred one and for one not yet decoded. The
    // last check relies on this look-up not starting the decoding itself.
    const auto isDecoded = [&] (const char* name)
    {
        auto* pixels = dynamic_cast<DeferredSkinImage*> (test.skin.getImage (name).getPixelData());
        return pixels != nullptr && pixels->isDecoded();
    };
    struct Art : public juce::Component
    {
        PlacedSkinImage shown, later;
    } art;
    using K = SkinKind;
    // These rows fill plain image records, not components, and differ only in the decodedAhead
    // option, so that option alone accounts for the different outcomes.
    const SkinTable<Art> table {
        "Art",
        {
            { "shown", K::record, &Art::shown, nullptr, SkinOption::decodedAhead },
            { "later", K::record, &Art::later },
        },
    };
    const auto section = juce::parseXML (R"(<Art><Widget name="shown" icon="skin-table-shown.png"/><Widget name="later" icon="skin-table-later.png"/></Art>)");

    bindSection (art, art, test.skin, *section, table);
    EXPECT_TRUE (art.shown.image.isValid());
    // Binding only starts the decoding, so the test runs messages until it is done, for at most
    // 5000 ms.
    EXPECT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return isDecoded ("skin-table-shown.png"); },
                                             5000));
    // Checked after the wait, when the second image has had as much time as the first. The
    // component is never painted here, so nothing has asked for its pixels.
    EXPECT_FALSE (isDecoded ("skin-table-later.png"));
}
