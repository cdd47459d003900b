#include "app/mixer/SelectMixArea.h"

namespace
{
// The mixer is as wide as the selector and the mixer plus this margin.
constexpr int contentMargin = 12;
} // namespace

void SelectMixArea::create (const ViewportSkinProperties& look)
{
    viewportX = look.position.x;
    viewportY = look.position.y;
    viewportHeight = look.height;
    scrollBarPadding = look.scrollBarPadding;

    viewport = std::make_unique<juce::Viewport> ("Select & Mix Viewport");
    viewport->setScrollBarsShown (true, false);
    // The wheel scrolls it, and Tab scrolls to the control it reaches: the
    // viewport itself, which shows no focus, is no stop.
    viewport->setWantsKeyboardFocus (false);
    viewport->setScrollBarThickness (look.scrollBarThickness);
    auto& scrollBar = viewport->getVerticalScrollBar();
    scrollBar.setColour (juce::ScrollBar::backgroundColourId, look.scrollBarBackground);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, look.scrollBarThumb);
    scrollBar.setColour (juce::ScrollBar::trackColourId, look.scrollBarTrack);
    content = std::make_unique<juce::Component>();
}

void SelectMixArea::placeInContent (juce::Component& panel, juce::Rectangle<int> bounds)
{
    if (content == nullptr)
        return;
    // An open drawer moves the rows below it down: the panel has room for
    // every drawer open, and the content's height decides how much shows.
    rowsBottom = juce::jmax (rowsBottom, bounds.getBottom());
    panel.setBounds (bounds.withHeight (bounds.getHeight() + TavrinSession::numMixerSlots * drawerHeight));
    content->addAndMakeVisible (panel);
}

void SelectMixArea::placeIn (juce::Component& parent)
{
    if (viewport == nullptr)
        return;
    // The panels sit side by side: their right edge is their width together,
    // and a selector the skin does not place leaves the mixer its place.
    const int panelsWidth = juce::jmax (panels.selector.getRight(), panels.mixer.getRight());
    viewport->setBounds (viewportX, viewportY, scrollBarPadding + panelsWidth + contentMargin, viewportHeight);
    viewport->setViewedComponent (content.get(), false);
    parent.addAndMakeVisible (*viewport);
    content->setBounds (0, 0, panelsWidth + contentMargin, closedContentHeight());
}

// View switch ------------------------------------------------------------------

void SelectMixArea::showMixerView (bool showMixer)
{
    if (! hasBrowserView() || isBrowserUp() != showMixer)
        return;

    if (showMixer)
    {
        animateContentHeight (savedContentHeight);
        panels.selector.animateToTargets();
    }
    else
    {
        savedContentHeight = contentTargetHeight();
        animateContentHeight (closedContentHeight());
        // The open drawers are shown closed while the browser is up.
        panels.selector.storeSlotPositions();
        panels.selector.animateToSkinPositions();
    }
    panels.mixer.setVisible (showMixer);
    panels.saveExport.setVisible (showMixer);
    mixerViewShown = showMixer;
    listeners.call (&Listener::viewChanged);

    if (showMixer)
        animator.fadeOut (&browser.component, animationTime);
    else if (animationTime > 0)
        animator.fadeIn (&browser.component, animationTime);
    else
        browser.component.setVisible (true);
}

// Drawers ----------------------------------------------------------------------

int SelectMixArea::closedContentHeight() const
{
    return juce::jmax (viewportHeight, rowsBottom);
}

int SelectMixArea::contentTargetHeight() const
{
    const auto open = (int) std::count (slotToolsOpen.begin(), slotToolsOpen.end(), true);
    return closedContentHeight() + open * drawerHeight;
}

void SelectMixArea::showSlotTools (int slot, bool open)
{
    // A drawer already in that state must not move the slots below again.
    if (! isMixerSlot (slot) || slotToolsOpen[(size_t) slot] == open)
        return;

    const bool browserUp = isBrowserUp();
    slotToolsOpen[(size_t) slot] = open;
    if (isAnimationEnabled() && ! browserUp)
        startTimer (toolsAnimationTimerId, toolsAnimationEndMs);

    // While the browser is up nothing on screen moves: the changes wait for
    // the return to the mixer view.
    if (browserUp)
    {
        panels.selector.shiftSlotTargets (slot, open, false);
        savedContentHeight += open ? drawerHeight : -drawerHeight;
    }
    else
    {
        panels.selector.animateSlotTools (slot, open);
    }
    panels.mixer.moveStripsBelow (slot, open);

    if (! browserUp)
    {
        animateContentHeight (contentTargetHeight());
        toolsSlot = slot;
    }
}

void SelectMixArea::showAllDrawersClosed()
{
    slotToolsOpen.fill (false);
    animateContentHeight (closedContentHeight());
    if (isBrowserUp())
        savedContentHeight = closedContentHeight();
}

void SelectMixArea::animateContentHeight (int height)
{
    if (content != nullptr)
        animateBounds (*content, content->getBounds().withHeight (height));
}

void SelectMixArea::animateBounds (juce::Component& component, juce::Rectangle<int> bounds)
{
    // The animator takes a tick even for no time at all; with animations off
    // the bounds are final at once.
    if (animationTime <= 0)
    {
        animator.cancelAnimation (&component, false);
        component.setBounds (bounds);
        return;
    }
    animator.animateComponent (&component, bounds, 1.0f, animationTime, false, 1.0, 1.0);
}

void SelectMixArea::timerCallback (int timerId)
{
    if (timerId == toolsAnimationTimerId)
        endToolsAnimation();
    else if (timerId == scrollTimerId)
        scrollTowardsDrawer();
}

void SelectMixArea::endToolsAnimation()
{
    // Each frame of the content's growth sets its bounds, and with them its
    // place in the view: a scroll begun before the last frame would be put
    // back. A busy machine brings the frames late, so the scroll waits for
    // the growth to have ended, not for its time to have passed.
    if (content != nullptr && animator.isAnimating (content.get()))
    {
        startTimer (toolsAnimationTimerId, scrollPeriodMs);
        return;
    }
    stopTimer (toolsAnimationTimerId);
    auto& mixer = panels.mixer;
    if (viewport == nullptr || ! isMixerSlot (toolsSlot) || isBrowserUp())
        return;

    const int stripTop = mixer.getY() + mixer.getStripPosition (toolsSlot).y;
    const int spaceBelowTop = viewportHeight - stripTop + viewport->getViewPositionY();
    if (spaceBelowTop > visibilityMarginPixels && spaceBelowTop >= mixer.getFirstStripHeight())
        return;

    scrollRemainder = scrollTargetPixels - spaceBelowTop;
    // A strip taller than the target already has its room.
    if (scrollRemainder > 0)
        startTimer (scrollTimerId, scrollPeriodMs);
}

void SelectMixArea::scrollTowardsDrawer()
{
    const int step = juce::jmin (scrollRemainder, scrollStepPixels);
    scrollRemainder -= step;
    if (viewport != nullptr)
        viewport->setViewPosition (viewport->getViewPositionX(), viewport->getViewPositionY() + step);
    if (scrollRemainder <= 0)
        stopTimer (scrollTimerId);
}

// Animation switch -------------------------------------------------------------

void SelectMixArea::toggleAnimation()
{
    animationTime = isAnimationEnabled() ? 0 : animationTimeMs;
    panels.selector.setAnimationTime (animationTime);
    panels.mixer.setAnimationTime (animationTime);
    preferences.enableAnimation = isAnimationEnabled();
}

void SelectMixArea::applyAnimationPreference()
{
    if (! preferences.enableAnimation && isAnimationEnabled())
        toggleAnimation();
}
