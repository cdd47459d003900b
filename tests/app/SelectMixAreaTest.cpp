// The Select & Mix area on its own, with the test's panels and a browser that
// is a plain component: what the main window's skin never shows, rows that
// reach lower than the viewport, and the animation switch.

#include "app/mixer/SelectMixArea.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/FixturePanels.h"

#include <gtest/gtest.h>

namespace
{
class FakeHost : public SelectMixArea::Host
{
public:
    juce::Component* getBrowserView() override { return &browser; }

    SelectMixWidgets panels;
    FixtureSelector& selector = makeOwnedPanel<FixtureSelector> (panels.selector);
    FixtureMixer& mixer = makeOwnedPanel<FixtureMixer> (panels.mixer, 6, 48, 46);
    FixtureSaveExport& saveExport = makeOwnedPanel<FixtureSaveExport> (panels.saveExport);
    juce::Component browser;
    AppPreferences preferences;
};

// A viewport 300 high over rows that reach 400 down.
class SelectMixAreaAlone : public ::testing::Test
{
protected:
    SelectMixAreaAlone()
    {
        ViewportSkinProperties look;
        look.position = { 0, 110 };
        look.height = 300;
        look.scrollBarPadding = 18;
        area.create (look);
        area.placeInContent (host.selector, { 0, 0, 268, 400 });
        area.placeInContent (host.mixer, { 268, 0, 329, 380 });
        parent.addChildComponent (host.browser);
        area.placeIn (parent);
        area.toggleAnimation();
    }

    int contentHeight() { return area.getViewport()->getViewedComponent()->getHeight(); }

    ScopedTestHome home;
    FakeHost host;
    juce::Component parent;
    SelectMixArea area { host, host.panels, host.preferences };
};
} // namespace

TEST_F (SelectMixAreaAlone, TheContentFollowsRowsThatReachLowerThanTheViewport)
{
    EXPECT_EQ (area.getViewport()->getBounds(), juce::Rectangle<int> (0, 110, 18 + 268 + 329 + 12, 300));
    EXPECT_EQ (contentHeight(), 400);
    area.showSlotTools (2, true);
    area.showSlotTools (3, true);
    EXPECT_EQ (contentHeight(), 400 + 2 * 64);

    area.showMixerView (false);
    EXPECT_EQ (contentHeight(), 400) << "the browser's view shows every drawer closed";
    area.showAllDrawersClosed();
    area.showMixerView (true);
    EXPECT_EQ (contentHeight(), 400) << "drawers closed under the browser stay closed on the return";
    EXPECT_FALSE (area.isSlotToolsOpen (2) || area.isSlotToolsOpen (3));
    area.showSlotTools (2, true);
    EXPECT_EQ (contentHeight(), 400 + 64) << "the next drawer starts from what the user sees";
}

TEST_F (SelectMixAreaAlone, TheAnimationSwitchReachesBothPanelsAndThePreferences)
{
    struct Case
    {
        bool preferred;
        int expectedTime;
    };
    for (auto c : { Case { true, SelectMixArea::animationTimeMs }, Case { false, 0 } })
    {
        area.toggleAnimation();
        ASSERT_TRUE (area.isAnimationEnabled());
        host.preferences.enableAnimation = c.preferred;
        area.applyAnimationPreference();
        EXPECT_EQ (area.getAnimationTime(), c.expectedTime) << c.preferred;
        EXPECT_EQ (host.selector.animationTime, c.expectedTime) << c.preferred;
        EXPECT_EQ (host.mixer.animationTime, c.expectedTime) << c.preferred;
        EXPECT_EQ (host.preferences.enableAnimation, c.preferred);
        if (area.isAnimationEnabled())
            area.toggleAnimation();
    }
}

TEST (SelectMixAreaWithoutSkin, PanelsAreKeptButNeverPlaced)
{
    ScopedTestHome home;
    FakeHost host;
    juce::Component parent;
    SelectMixArea area { host, host.panels, host.preferences };
    area.placeInContent (host.mixer, { 268, 0, 329, 380 });
    area.placeIn (parent);
    area.showSlotTools (0, true);
    EXPECT_EQ (area.getViewport(), nullptr);
    EXPECT_EQ (host.mixer.getParentComponent(), nullptr);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_TRUE (area.isSlotToolsOpen (0)) << "the drawer's state is kept for when the panels show";
}
