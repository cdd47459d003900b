// The Select & Mix viewport in the real window with the program's skin: the
// test's panels stand in for the selector, the mixer, the save-and-export panel
// and the browser, at the skin's rectangles.

#include "app/content/TavrinDialog.h"
#include "app/shell/MainAppWindow.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/FixturePanels.h"
#include "tests/widgets/GuiTestSupport.h"
#include "widgets/skin/SkinValues.h"

#include <gtest/gtest.h>

namespace
{
juce::Rectangle<int> skinBox (SkinManager& skin, const char* name)
{
    for (auto* widget : skin.getSection ("MainSkin")->getChildWithTagNameIterator ("Widget"))
        if (widget->getStringAttribute ("name") == name)
            return { getSkinInt (*widget, "positionX"), getSkinInt (*widget, "positionY"), getSkinInt (*widget, "width"), getSkinInt (*widget, "height") };
    return {};
}

// Every vertical view position the content is moved to, in order.
class ScrollRecorder : private juce::ComponentListener
{
public:
    explicit ScrollRecorder (juce::Component& contentToWatch) : content (contentToWatch) { content.addComponentListener (this); }
    ~ScrollRecorder() override { content.removeComponentListener (this); }

    std::vector<int> steps() const
    {
        std::vector<int> result;
        for (size_t i = 1; i < positions.size(); ++i)
            result.push_back (positions[i] - positions[i - 1]);
        return result;
    }

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool) override
    {
        if (wasMoved)
            positions.push_back (-component.getY());
    }

    juce::Component& content;
    std::vector<int> positions { 0 };
};

ToolFactories withFixtureBrowser()
{
    ToolFactories tools;
    tools.browser = [] (const SendingToolParts&, BrowserHost&)
    { return std::make_unique<FixtureBrowser>(); };
    return tools;
}

class SelectMixViewport : public ::testing::Test
{
protected:
    SelectMixViewport()
    {
        content.setSelectDialog (std::unique_ptr<SelectorPanel> (selector), skinBox (program.getSkinManager(), "SelectorBox"));
        content.setMixDialog (std::unique_ptr<MixerPanel> (mixer), skinBox (program.getSkinManager(), "MixerBox"));
        content.setSaveExportDialog (std::unique_ptr<SaveExportPanel> (saveExport), { 639, 110, 380, 500 });
        content.layoutPanels();
    }

    int contentHeight() { return selectMixViewport (content)->getViewedComponent()->getHeight(); }
    bool waitForContentHeight (int height)
    {
        return runMessagesUntil ([&]
                                 { return contentHeight() == height; },
                                 3000);
    }
    void runFor (int milliseconds)
    {
        runMessagesUntil ([]
                          { return false; },
                          milliseconds);
    }

    ScopedTestHome home;
    AssembledProgram assembled { withFixtureBrowser() };
    TavrinProgram& program = assembled.program;
    TavrinDialog& content = assembled.content();
    FixtureSelector* selector = new FixtureSelector();
    // Strip 7 starts at 342, so with the drawers of slots 5 and 6 open it
    // sits 470 down the content: 40 pixels above the viewport's bottom.
    FixtureMixer* mixer = new FixtureMixer (6, 48, 46);
    FixtureSaveExport* saveExport = new FixtureSaveExport();
    juce::Component& browser = program.getTools().getBrowser()->getComponent();
};
} // namespace

TEST_F (SelectMixViewport, LayoutFollowsTheSkinAndTheMixerViewComesFirst)
{
    ASSERT_NE (selectMixViewport (content), nullptr);
    EXPECT_EQ (selectMixViewport (content)->getName(), "Select & Mix Viewport");
    EXPECT_EQ (selectMixViewport (content)->getBounds(), juce::Rectangle<int> (0, 110, 18 + 268 + 329 + 12, 510));
    EXPECT_EQ (selectMixViewport (content)->getViewedComponent()->getBounds(), juce::Rectangle<int> (0, 0, 268 + 329 + 12, 510));
    EXPECT_EQ (mixer->getParentComponent(), selectMixViewport (content)->getViewedComponent());
    // The eight rows reach 510 down; every drawer open moves the last one 8 × 64 lower.
    EXPECT_EQ (selector->getBounds(), juce::Rectangle<int> (0, 0, 268, 510 + 8 * 64));
    EXPECT_EQ (mixer->getBounds(), juce::Rectangle<int> (268, 0, 329, 510 + 8 * 64));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (saveExport->isVisible());
    EXPECT_EQ (program.getWidgets().mixerButton->getToggleState(), 1);
    EXPECT_FALSE (program.getWidgets().mixerButton->isEnabled());
    EXPECT_TRUE (program.getWidgets().browserButton->isEnabled());

    EXPECT_EQ (browser.getBounds().getPosition(), juce::Point<int> (268, 110));
}

TEST (SelectMixViewportWithoutBrowser, TheBrowserViewCannotBeChosen)
{
    ScopedTestHome home;
    AssembledProgram assembled;
    auto& program = assembled.program;
    EXPECT_FALSE (program.getWidgets().browserButton->isEnabled());
    program.getSelectMix().showMixerView (false);
    EXPECT_EQ (program.getWidgets().mixerButton->getToggleState(), 1);
}

TEST_F (SelectMixViewport, AnOpenedDrawerWithFortyPixelsFreeScrollsIntoViewInSteps)
{
    program.getSelectMix().toggleAnimation();
    program.getSelectMix().showSlotTools (5, true);
    program.getSelectMix().showSlotTools (6, true);
    EXPECT_EQ (contentHeight(), 510 + 2 * 64) << "with animations off the height is final at once";
    program.getSelectMix().toggleAnimation();
    ASSERT_EQ (mixer->getStripPosition (7).y, 470);

    ScrollRecorder recorder (*selectMixViewport (content)->getViewedComponent());
    program.getSelectMix().showSlotTools (7, true);
    EXPECT_TRUE (waitForContentHeight (510 + 3 * 64));
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return selectMixViewport (content)->getViewPositionY() == 88; },
                                   3000));
    runFor (100);
    EXPECT_EQ (recorder.steps(), (std::vector<int> { 16, 16, 16, 16, 16, 8 }));

    // A strip with room enough below its top does not scroll.
    program.getSelectMix().showSlotTools (7, false);
    program.getSelectMix().showSlotTools (0, true);
    runFor (400);
    EXPECT_EQ (selectMixViewport (content)->getViewPositionY(), 88);
}

TEST_F (SelectMixViewport, WithAnimationsOffDrawersOpenAtOnceAndNothingScrolls)
{
    program.getSelectMix().toggleAnimation();
    EXPECT_FALSE (program.getPreferences().enableAnimation);
    for (int slot : { 5, 6, 7 })
        program.getSelectMix().showSlotTools (slot, true);
    EXPECT_EQ (contentHeight(), 510 + 3 * 64);
    program.getSelectMix().showSlotTools (7, true);
    EXPECT_EQ (contentHeight(), 510 + 3 * 64) << "a drawer opened twice grows the content once";
    EXPECT_EQ (mixer->log.size(), 3);
    runFor (400);
    EXPECT_EQ (selectMixViewport (content)->getViewPositionY(), 0);
}

TEST_F (SelectMixViewport, DrawersChangedUnderTheBrowserTakeEffectOnTheReturn)
{
    program.getSelectMix().showSlotTools (0, true);
    EXPECT_TRUE (waitForContentHeight (510 + 64));

    program.getSelectMix().showMixerView (false);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_FALSE (mixer->isVisible());
    EXPECT_FALSE (saveExport->isVisible());
    EXPECT_TRUE (program.getWidgets().mixerButton->isEnabled());
    EXPECT_EQ (program.getWidgets().browserButton->getToggleState(), 1);
    EXPECT_FALSE (program.getWidgets().browserButton->isEnabled());
    EXPECT_TRUE (waitForContentHeight (510));
    EXPECT_TRUE (selector->log.contains ("storeSlotPositions()"));

    program.getSelectMix().showSlotTools (1, true);
    runFor (400);
    EXPECT_EQ (contentHeight(), 510) << "nothing on screen moves while the browser is up";
    EXPECT_EQ (selectMixViewport (content)->getViewPositionY(), 0);
    EXPECT_EQ (selector->log[selector->log.size() - 1], "shiftSlotTargets(1,true,false)");

    program.getSelectMix().showMixerView (true);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (mixer->isVisible() && saveExport->isVisible());
    EXPECT_TRUE (waitForContentHeight (510 + 2 * 64));
    EXPECT_EQ (selector->log[selector->log.size() - 1], "animateToTargets()");

    const auto calls = selector->log.size();
    program.getSelectMix().showMixerView (true);
    EXPECT_EQ (selector->log.size(), calls) << "the mixer view twice does nothing";

    program.getSelectMix().showMixerView (false);
    program.getSlotEditor().removeAllIRs();
    program.getSelectMix().showMixerView (true);
    EXPECT_TRUE (waitForContentHeight (510)) << "remove all under the browser: the mixer comes back without drawers";
}
