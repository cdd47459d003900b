// The Select & Mix area on its own, with the test's panels and a browser that
// is a plain component: its viewport as the main window's skin sizes it, what
// that skin never shows, rows that reach lower than the viewport, and the
// animation switch.

#include "app/mixer/SelectMixArea.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/FixturePanels.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// What the area is made with: the test's panels, a browser view that is a
// plain component, and the preferences.
struct AreaParts
{
    FixturePanelSet panels { 6, 48, 46 };
    FixtureSelector& selector = panels.selector;
    FixtureMixer& mixer = panels.mixer;
    FixtureSaveExport& saveExport = panels.saveExport;
    juce::Component browser;
    AppPreferences preferences;
};

/** The viewport at the skin's place with the given height, the selector and
    the mixer at their skin places with their rows reaching the given depths,
    and the browser hidden on the parent. */
void placeArea (SelectMixArea& area, AreaParts& parts, juce::Component& parent, int viewportHeight, int selectorBottom, int mixerBottom)
{
    ViewportSkinProperties look;
    look.position = { 0, 110 };
    look.height = viewportHeight;
    look.scrollBarPadding = 18;
    area.create (look);
    area.placeInContent (parts.selector, { 0, 0, 268, selectorBottom });
    area.placeInContent (parts.mixer, { 268, 0, 329, mixerBottom });
    parent.addChildComponent (parts.browser);
    area.placeIn (parent);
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

struct ViewCount : public SelectMixArea::Listener
{
    void viewChanged() override { ++changes; }
    int changes = 0;
};

// The viewport as the main window's skin places it, 510 high, with the
// selector and the mixer at the skin's rectangles.
class SkinSizedArea : public ::testing::Test
{
protected:
    SkinSizedArea()
    {
        placeArea (area, parts, parent, 510, 510, 510);
        area.addListener (&views);
    }
    ~SkinSizedArea() override { area.removeListener (&views); }

    int contentHeight() { return area.getViewport()->getViewedComponent()->getHeight(); }
    bool waitForContentHeight (int height)
    {
        return runMessagesUntil ([&]
                                 { return contentHeight() == height; },
                                 3000);
    }
    static void runFor (int milliseconds)
    {
        runMessagesUntil ([]
                          { return false; },
                          milliseconds);
    }

    ScopedTestHome home;
    // Strip 7 starts at 342, so with the drawers of slots 5 and 6 open it
    // sits 470 down the content: 40 pixels above the viewport's bottom.
    AreaParts parts;
    juce::Component parent;
    SelectMixArea area { parts.panels.faces(), { parts.browser, true }, parts.preferences };
    ViewCount views;
};

// A viewport 300 high over rows that reach 400 down.
class SelectMixAreaAlone : public ::testing::Test
{
protected:
    SelectMixAreaAlone()
    {
        placeArea (area, parts, parent, 300, 400, 380);
        area.toggleAnimation();
    }

    int contentHeight() { return area.getViewport()->getViewedComponent()->getHeight(); }

    ScopedTestHome home;
    AreaParts parts;
    juce::Component parent;
    SelectMixArea area { parts.panels.faces(), { parts.browser, true }, parts.preferences };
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
        parts.preferences.enableAnimation = c.preferred;
        area.applyAnimationPreference();
        EXPECT_EQ (area.getAnimationTime(), c.expectedTime) << c.preferred;
        EXPECT_EQ (parts.selector.animationTime, c.expectedTime) << c.preferred;
        EXPECT_EQ (parts.mixer.animationTime, c.expectedTime) << c.preferred;
        EXPECT_EQ (parts.preferences.enableAnimation, c.preferred);
        if (area.isAnimationEnabled())
            area.toggleAnimation();
    }
}

TEST (SelectMixAreaWithoutSkin, PanelsAreKeptButNeverPlaced)
{
    ScopedTestHome home;
    AreaParts parts;
    juce::Component parent;
    SelectMixArea area { parts.panels.faces(), { parts.browser, true }, parts.preferences };
    area.placeInContent (parts.mixer, { 268, 0, 329, 380 });
    area.placeIn (parent);
    area.showSlotTools (0, true);
    EXPECT_EQ (area.getViewport(), nullptr);
    EXPECT_EQ (parts.mixer.getParentComponent(), nullptr);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_TRUE (area.isSlotToolsOpen (0)) << "the drawer's state is kept for when the panels show";
}

TEST_F (SkinSizedArea, AnOpenedDrawerWithFortyPixelsFreeScrollsIntoViewInSteps)
{
    area.toggleAnimation();
    area.showSlotTools (5, true);
    area.showSlotTools (6, true);
    EXPECT_EQ (contentHeight(), 510 + 2 * 64) << "with animations off the height is final at once";
    area.toggleAnimation();
    ASSERT_EQ (parts.mixer.getStripPosition (7).y, 470);

    ScrollRecorder recorder (*area.getViewport()->getViewedComponent());
    area.showSlotTools (7, true);
    EXPECT_TRUE (waitForContentHeight (510 + 3 * 64));
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return area.getViewport()->getViewPositionY() == 88; },
                                   3000));
    runFor (100);
    EXPECT_EQ (recorder.steps(), (std::vector<int> { 16, 16, 16, 16, 16, 8 }));

    // A strip with room enough below its top does not scroll.
    area.showSlotTools (7, false);
    area.showSlotTools (0, true);
    runFor (400);
    EXPECT_EQ (area.getViewport()->getViewPositionY(), 88);
}

TEST_F (SkinSizedArea, WithAnimationsOffDrawersOpenAtOnceAndNothingScrolls)
{
    area.toggleAnimation();
    EXPECT_FALSE (parts.preferences.enableAnimation);
    for (int slot : { 5, 6, 7 })
        area.showSlotTools (slot, true);
    EXPECT_EQ (contentHeight(), 510 + 3 * 64);
    area.showSlotTools (7, true);
    EXPECT_EQ (contentHeight(), 510 + 3 * 64) << "a drawer opened twice grows the content once";
    EXPECT_EQ (parts.mixer.log.size(), 3);
    runFor (400);
    EXPECT_EQ (area.getViewport()->getViewPositionY(), 0);
}

TEST_F (SkinSizedArea, DrawersChangedUnderTheBrowserTakeEffectOnTheReturn)
{
    area.showSlotTools (0, true);
    EXPECT_TRUE (waitForContentHeight (510 + 64));

    area.showMixerView (false);
    EXPECT_FALSE (area.isMixerViewShown());
    EXPECT_EQ (views.changes, 1);
    EXPECT_TRUE (parts.browser.isVisible());
    EXPECT_FALSE (parts.mixer.isVisible());
    EXPECT_FALSE (parts.saveExport.isVisible());
    EXPECT_TRUE (waitForContentHeight (510));
    EXPECT_TRUE (parts.selector.log.contains ("storeSlotPositions()"));

    area.showSlotTools (1, true);
    runFor (400);
    EXPECT_EQ (contentHeight(), 510) << "nothing on screen moves while the browser is up";
    EXPECT_EQ (area.getViewport()->getViewPositionY(), 0);
    EXPECT_EQ (parts.selector.log[parts.selector.log.size() - 1], "shiftSlotTargets(1,true,false)");

    area.showMixerView (true);
    EXPECT_TRUE (area.isMixerViewShown());
    EXPECT_FALSE (parts.browser.isVisible());
    EXPECT_TRUE (parts.mixer.isVisible() && parts.saveExport.isVisible());
    EXPECT_TRUE (waitForContentHeight (510 + 2 * 64));
    EXPECT_EQ (parts.selector.log[parts.selector.log.size() - 1], "animateToTargets()");

    const auto calls = parts.selector.log.size();
    area.showMixerView (true);
    EXPECT_EQ (parts.selector.log.size(), calls) << "the mixer view twice does nothing";
    EXPECT_EQ (views.changes, 2);

    area.showMixerView (false);
    area.showAllDrawersClosed();
    area.showMixerView (true);
    EXPECT_TRUE (waitForContentHeight (510)) << "every drawer closed under the browser: the mixer comes back without drawers";
}
