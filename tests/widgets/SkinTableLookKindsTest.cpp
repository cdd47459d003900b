/*
 * Binds a small panel from skin XML written in the test and checks what each kind of row leaves on
 * its part. The XML gives names, places and captions, the table ties each name to a kind and a
 * panel member, and bindSection makes the parts from the two. Colours are then compared with the
 * default look's, and the bar is run on the message loop until its drawn fill matches the panel's
 * value.
 */
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/GuiTestSupport.h"
#include "widgets/skin/SkinTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The members start null and are filled through the member pointers in the table, so none may be
// used before bindSection has run.
struct ChooserPanel : public juce::Component
{
    std::unique_ptr<juce::TextEditor> path, field;
    std::unique_ptr<juce::ToggleButton> lookToggle, plainToggle;
    TaskProgress task;
};
} // namespace

// Where the skin gives a path box or a look's check box no colour, the look's
// stays, as for the panel's other framework parts; the plain kinds set their
// own. The bar follows the value the panel keeps.
TEST (SkinTableKinds, PathBoxesAndLookCheckBoxesKeepTheLooksColoursAndTheBarFollowsThePanel)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    // Only the bar's element names colours, so a colour specified on one of the other parts can
    // come only from its kind.
    const auto section = juce::parseXML (R"(<ToolSkin>
        <Widget name="path" bounds="10,10,300,20"/>
        <Widget name="field" bounds="10,40,300,20"/>
        <Widget name="lookToggle" text="Min Phase" toggleRect="10,70,85,20"/>
        <Widget name="plainToggle" text="Auto Trim" toggleRect="10,90,85,20"/>
        <Widget name="progressBar" bounds="10,120,300,20" backgroundColor="FF141517" foregroundColor="FFFFBC00"/>
    </ToolSkin>)");
    ASSERT_NE (section, nullptr);
    using P = ChooserPanel;
    using K = SkinKind;
    const SkinTable<P> table {
        "ToolSkin",
        {
            { "path", K::pathBox, &P::path },
            { "field", K::textBox, &P::field },
            { "lookToggle", K::lookCheckBox, &P::lookToggle },
            { "plainToggle", K::checkBox, &P::plainToggle },
            { "progressBar", K::progressBar, &P::task },
        },
    };
    ChooserPanel panel;
    bindSection (panel, panel, skin, *section, table);
    ASSERT_TRUE (panel.path != nullptr && panel.field != nullptr && panel.lookToggle != nullptr && panel.plainToggle != nullptr && panel.task.bar != nullptr);

    EXPECT_TRUE (panel.path->isReadOnly());
    EXPECT_FALSE (panel.path->isEnabled()) << "it only shows what the panel chose";
    // isColourSpecified looks at the component itself, so false means that the colour is still
    // looked up in the look.
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::textColourId, juce::TextEditor::outlineColourId })
    {
        EXPECT_FALSE (panel.path->isColourSpecified (id)) << id;
        EXPECT_TRUE (panel.field->isColourSpecified (id)) << id;
    }

    const auto lookCaption = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ToggleButton::textColourId);
    // If the look's caption were black too, the next two checks could not tell the two kinds
    // apart.
    ASSERT_NE (lookCaption, juce::Colours::black);
    EXPECT_EQ (panel.lookToggle->findColour (juce::ToggleButton::textColourId), lookCaption);
    EXPECT_EQ (panel.plainToggle->findColour (juce::ToggleButton::textColourId), juce::Colours::black);

    EXPECT_EQ (panel.task.bar->getParentComponent(), &panel);
    EXPECT_EQ (panel.task.bar->getBounds(), juce::Rectangle<int> (10, 120, 300, 20));
    panel.task.value = 0.5;
    // The new value shows only once messages have run, so the test waits up to 3000 ms for a
    // filled share between 0.45 and 0.55.
    panel.task.bar->setPolling (true);
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return std::abs (filledShare (*panel.task.bar) - 0.5) < 0.05; },
                                   3000))
        << filledShare (*panel.task.bar);
}
