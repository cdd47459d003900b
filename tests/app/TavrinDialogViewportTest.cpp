// The Select & Mix viewport in the real window with the program's skin: the
// program's panels at the skin's rectangles, a browser that is a plain
// component, and the view buttons that follow the view.

#include "app/content/TavrinDialog.h"
#include "app/shell/MainAppWindow.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/FixturePanels.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
ToolFactories withInstalledBrowser()
{
    ToolFactories tools;
    tools.browser = [] (const SendingToolParts&, BrowserHost&)
    { return std::make_unique<AbsentBrowser>(); };
    return tools;
}

// Finds a view button by its component name anywhere the search reaches in the content. It returns
// a reference so that the fixture can bind its fields directly.
ZEBPaintedButton& viewButton (TavrinDialog& content, const char* name)
{
    auto* button = findChildComponent<ZEBPaintedButton> (content, name);
    EXPECT_NE (button, nullptr) << name;
    return *button;
}

// The order of the fields matters: the home comes first, then the assembled program that runs in
// it, then references into that program. The browser is reached through the program's tools, as
// the factory's result belongs to them.
class SelectMixViewport : public ::testing::Test
{
protected:
    ScopedTestHome home;
    AssembledProgram assembled { withInstalledBrowser() };
    TavrinProgram& program = assembled.program;
    TavrinDialog& content = assembled.content();
    SelectMixPanelSet& panels = program.getPanels();
    juce::Component& browser = program.getTools().getBrowser().getComponent();
    ZEBPaintedButton& mixerButton = viewButton (content, "mixerButton");
    ZEBPaintedButton& browserButton = viewButton (content, "browserButton");
};
} // namespace

TEST_F (SelectMixViewport, LayoutFollowsTheSkinAndTheMixerViewComesFirst)
{
    auto* viewport = selectMixViewport (content);
    ASSERT_NE (viewport, nullptr);
    // The width is 18 + 268 + 329 + 12 = 627. The component inside is 18 narrower, 609, and its
    // own origin is 0, so panel positions below are relative to it and not to the window.
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (0, 110, 18 + 268 + 329 + 12, 510));
    EXPECT_EQ (viewport->getViewedComponent()->getBounds(), juce::Rectangle<int> (0, 0, 268 + 329 + 12, 510));
    EXPECT_EQ (panels.selector.getParentComponent(), viewport->getViewedComponent());
    EXPECT_EQ (panels.mixer.getParentComponent(), viewport->getViewedComponent());
    // The eight rows reach 510 down; every drawer open moves the last one 8 × 64 lower.
    EXPECT_EQ (panels.selector.getBounds(), juce::Rectangle<int> (0, 0, 268, 510 + 8 * 64));
    // The mixer starts where the 268 wide selector ends. Both panels are 510 + 512 = 1022 high,
    // taller than the 510 of the component that holds them.
    EXPECT_EQ (panels.mixer.getBounds(), juce::Rectangle<int> (268, 0, 329, 510 + 8 * 64));
    EXPECT_EQ (panels.saveExport.getParentComponent(), &content);
    EXPECT_TRUE (panels.saveExport.isVisible());
    EXPECT_FALSE (browser.isVisible());
    // The browser sits at the mixer's left edge and the viewport's top, so it takes the mixer's
    // place when the view changes.
    EXPECT_EQ (browser.getBounds().getPosition(), juce::Point<int> (268, 110));

    // The button of the view on show is switched on and disabled, and the other one stays enabled,
    // so a click can only ask for a change.
    EXPECT_EQ (mixerButton.getToggleState(), 1);
    EXPECT_FALSE (mixerButton.isEnabled());
    EXPECT_TRUE (browserButton.isEnabled());
}

TEST_F (SelectMixViewport, TheViewButtonsFollowTheViewHoweverItIsChosen)
{
    // The view is changed by a direct call, not by a button, and the buttons must still follow.
    program.getSelectMix().showMixerView (false);
    EXPECT_TRUE (browser.isVisible());
    // The one check fails if either panel is still visible, since both leave with the mixer view.
    EXPECT_FALSE (panels.mixer.isVisible() || panels.saveExport.isVisible());
    EXPECT_TRUE (mixerButton.isEnabled());
    EXPECT_EQ (mixerButton.getToggleState(), 0);
    EXPECT_EQ (browserButton.getToggleState(), 1);
    EXPECT_FALSE (browserButton.isEnabled());

    // As a click on it does: the content acts on clicks only.
    mixerButton.sendEvent (ZEBEffectParam::clicked, true, 0);
    EXPECT_TRUE (program.getSelectMix().isMixerViewShown());
    EXPECT_TRUE (panels.mixer.isVisible() && panels.saveExport.isVisible());
    EXPECT_EQ (mixerButton.getToggleState(), 1);
    EXPECT_FALSE (mixerButton.isEnabled());
    EXPECT_TRUE (browserButton.isEnabled());
}

// This test stands outside the fixture because the fixture installs a browser. With the default
// factories the request for the browser view is ignored: the mixer view stays, and so does its
// button's state.
TEST (SelectMixViewportWithoutBrowser, TheBrowserViewCannotBeChosen)
{
    ScopedTestHome home;
    AssembledProgram assembled;
    auto& content = assembled.content();
    EXPECT_FALSE (viewButton (content, "browserButton").isEnabled());
    assembled.program.getSelectMix().showMixerView (false);
    EXPECT_TRUE (assembled.program.getSelectMix().isMixerViewShown());
    EXPECT_EQ (viewButton (content, "mixerButton").getToggleState(), 1);
}
