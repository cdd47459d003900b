#pragma once

#include "app/contracts/MixerPanels.h"
#include "app/ground/AppPreferences.h"
#include "ir/engine/TavrinSession.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The Select & Mix area: the selector and the mixer side by side on one
    content component that scrolls vertically, the switch to the browser view,
    and the slots' tools drawers, each of which makes its slot and its strip a
    drawer's height taller. Heights are set from what the drawers should be,
    never from the content's height part-way through an animation, so quick
    clicks cannot add up to a wrong height.

    The panels are the program's, placed by the main content component
    from the skin, the browser's view the tool panel set's; this keeps the
    viewport, its content, which view is shown and which drawers are open,
    and tells its listeners when the view changes. Message thread only. */
class SelectMixArea : private juce::MultiTimer
{
public:
    /** The browser's view, shown in place of the mixer view; a program
        without a browser has a view that is never offered. */
    struct BrowserView
    {
        juce::Component& component;
        bool offered;
    };

    /** Hears the switch between the mixer and the browser view. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void viewChanged() = 0;
    };

    /** A drawer makes its slot and its strip this much taller. */
    static constexpr int drawerHeight = MixerPanel::drawerHeight;
    static constexpr int animationTimeMs = 150;
    /** Past the content's growth (animationTimeMs), once its last frame is
        drawn, the opened drawer is brought into view. */
    static constexpr int toolsAnimationEndMs = 160;
    static constexpr int scrollStepPixels = 16;
    static constexpr int scrollPeriodMs = 16;
    /** A strip with less room than this below its top is scrolled up until it
        has scrollTargetPixels. */
    static constexpr int visibilityMarginPixels = 64;
    static constexpr int scrollTargetPixels = 128;

    /** The animation switch is kept in the preferences. */
    SelectMixArea (const SelectMixPanels& panelsToUse, const BrowserView& browserToUse, AppPreferences& preferencesToUse)
        : panels (panelsToUse), browser (browserToUse), preferences (preferencesToUse)
    {
    }

    /** Makes the viewport as the skin draws it. Without it the panels are kept
        but never placed. */
    void create (const ViewportSkinProperties& look);
    /** Puts a panel into the content at its skin rectangle. */
    void placeInContent (juce::Component& panel, juce::Rectangle<int> bounds);
    /** Places the viewport on the parent and sizes the content to the panels. */
    void placeIn (juce::Component& parent);

    /** The mixer view (true) or the browser view (false). */
    void showMixerView (bool showMixer);
    bool isMixerViewShown() const { return mixerViewShown; }
    /** There is a browser view to choose. */
    bool hasBrowserView() const { return browser.offered; }
    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }
    void showSlotTools (int slot, bool open);
    /** Every drawer shown closed: the flags follow, so the next drawer
        opened or closed starts from what the user sees. */
    void showAllDrawersClosed();
    bool isSlotToolsOpen (int slot) const { return isMixerSlot (slot) && slotToolsOpen[(size_t) slot]; }

    /** Animations 150 ms <-> off, for the content and both panels; kept in the preferences. */
    void toggleAnimation();
    /** Switches animations off when the preferences say so. */
    void applyAnimationPreference();
    bool isAnimationEnabled() const { return animationTime == animationTimeMs; }
    int getAnimationTime() const { return animationTime; }

    juce::Viewport* getViewport() { return viewport.get(); }

private:
    enum TimerIds
    {
        toolsAnimationTimerId,
        scrollTimerId
    };

    static bool isMixerSlot (int slot) { return slot >= 0 && slot < TavrinSession::numMixerSlots; }
    bool isBrowserUp() const { return browser.component.isVisible(); }
    /** The content's height with every drawer closed: the viewport's, or
        the rows' when they reach lower. */
    int closedContentHeight() const;
    int contentTargetHeight() const;
    void animateContentHeight (int height);
    void animateBounds (juce::Component& component, juce::Rectangle<int> bounds);
    void timerCallback (int timerId) override;
    void endToolsAnimation();
    void scrollTowardsDrawer();

    const SelectMixPanels panels;
    const BrowserView browser;
    AppPreferences& preferences;
    juce::ComponentAnimator animator;
    juce::ListenerList<Listener> listeners;
    bool mixerViewShown = true;
    std::unique_ptr<juce::Viewport> viewport;
    std::unique_ptr<juce::Component> content;
    int viewportX = 0, viewportY = 0, viewportHeight = 0, scrollBarPadding = 0;
    // The lowest panel's bottom in the content with every drawer closed.
    int rowsBottom = 0;
    int savedContentHeight = 0;
    std::array<bool, TavrinSession::numMixerSlots> slotToolsOpen {};
    int toolsSlot = -1;
    int animationTime = animationTimeMs;
    int scrollRemainder = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectMixArea)
};
