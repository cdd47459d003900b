// The Select & Mix viewport of the main content component: the selector and
// the mixer side by side on one content component that scrolls vertically, the
// switch to the browser view, and the slots' tools drawers, each of which makes
// its slot and its strip a drawer's height taller. Heights are set from what
// the drawers should be, never from the content's height part-way through an
// animation, so quick clicks cannot add up to a wrong height.

#include "app/content/TavrinDialog.h"

namespace
{
// The mixer is as wide as the selector and the mixer plus this margin.
constexpr int contentMargin = 12;
} // namespace

void TavrinDialog::readViewport (const juce::XmlElement& widget)
{
    const auto look = skinManager->readViewportProperties (widget);
    viewportX = look.position.x;
    viewportY = look.position.y;
    viewportHeight = look.height;
    scrollBarPadding = look.scrollBarPadding;

    viewport = std::make_unique<juce::Viewport> ("Select & Mix Viewport");
    viewport->setScrollBarsShown (true, false);
    viewport->setScrollBarThickness (look.scrollBarThickness);
    auto& scrollBar = viewport->getVerticalScrollBar();
    scrollBar.setColour (juce::ScrollBar::backgroundColourId, look.scrollBarBackground);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, look.scrollBarThumb);
    scrollBar.setColour (juce::ScrollBar::trackColourId, look.scrollBarTrack);
    viewportContent = std::make_unique<juce::Component>();
}

// Panels -----------------------------------------------------------------------

void TavrinDialog::placeInContent (juce::Component& panel, juce::Rectangle<int> bounds)
{
    if (viewportContent == nullptr)
        return;
    // An open drawer moves the rows below it down: the panel has room for
    // every drawer open, and the content's height decides how much shows.
    rowsBottom = juce::jmax (rowsBottom, bounds.getBottom());
    panel.setBounds (bounds.withHeight (bounds.getHeight() + TavrinSession::numMixerSlots * drawerHeight));
    viewportContent->addAndMakeVisible (panel);
}

void TavrinDialog::setSelectDialog (std::unique_ptr<SelectorPanel> panel, juce::Rectangle<int> bounds)
{
    selectDialog = std::move (panel);
    if (selectDialog != nullptr)
        placeInContent (*selectDialog, bounds);
}

void TavrinDialog::setMixDialog (std::unique_ptr<MixerPanel> panel, juce::Rectangle<int> bounds)
{
    mixDialog = std::move (panel);
    if (mixDialog != nullptr)
        placeInContent (*mixDialog, bounds);
}

void TavrinDialog::setSaveExportDialog (std::unique_ptr<SaveExportPanel> panel, juce::Rectangle<int> bounds)
{
    saveExportDialog = std::move (panel);
    if (saveExportDialog == nullptr)
        return;
    saveExportDialog->setBounds (bounds);
    addAndMakeVisible (*saveExportDialog);
}

// Layout -----------------------------------------------------------------------

void TavrinDialog::layoutPanels()
{
    if (viewport != nullptr)
    {
        // The panels sit side by side: their right edge is their width together,
        // and a missing selector leaves the mixer its place.
        const int panelsWidth = juce::jmax (selectDialog != nullptr ? selectDialog->getRight() : 0,
                                            mixDialog != nullptr ? mixDialog->getRight() : 0);
        viewport->setBounds (viewportX, viewportY, scrollBarPadding + panelsWidth + contentMargin, viewportHeight);
        viewport->setViewedComponent (viewportContent.get(), false);
        addAndMakeVisible (*viewport);
        viewportContent->setBounds (0, 0, panelsWidth + contentMargin, closedContentHeight());
    }

    juce::Component* const onTop[] = { selectorFrameTop.get(), selectorFrameBottom.get(), mixerFrameTop.get(), mixerFrameBottom.get(), mixModeLabel.get(), seriesButton.get(), parallelButton.get(), mixModeHelpButton.get(), removeAllButton.get() };
    for (auto* component : onTop)
        if (component != nullptr)
        {
            addAndMakeVisible (component);
            component->toFront (false);
        }
    if (auto* browserView = browserComponent())
    {
        addChildComponent (*browserView);
        browserView->toFront (false);
        browserView->setVisible (false);
    }
    showViewButtons (true);
}

juce::Component* TavrinDialog::browserComponent()
{
    return browser != nullptr ? &browser->getComponent() : nullptr;
}

void TavrinDialog::showViewButtons (bool mixerView)
{
    // The current view's button is on and disabled; the browser's stays off
    // while there is no browser.
    if (mixerButton != nullptr)
    {
        mixerButton->setToggleState (mixerView ? 1 : 0);
        mixerButton->setEnabled (! mixerView);
    }
    if (browserButton != nullptr)
    {
        browserButton->setToggleState (mixerView ? 0 : 1);
        browserButton->setEnabled (mixerView && browser != nullptr);
    }
}

// View switch ------------------------------------------------------------------

void TavrinDialog::showMixerView (bool showMixer)
{
    auto* browserView = browserComponent();
    if (browserView == nullptr || browserView->isVisible() != showMixer)
        return;

    if (showMixer)
    {
        animateContentHeight (savedContentHeight);
        if (selectDialog != nullptr)
            selectDialog->animateToTargets();
    }
    else
    {
        savedContentHeight = contentTargetHeight();
        animateContentHeight (closedContentHeight());
        // The open drawers are shown closed while the browser is up.
        if (selectDialog != nullptr)
        {
            selectDialog->storeSlotPositions();
            selectDialog->animateToSkinPositions();
        }
    }
    showViewButtons (showMixer);
    for (juce::Component* panel : { static_cast<juce::Component*> (mixDialog.get()), static_cast<juce::Component*> (saveExportDialog.get()) })
        if (panel != nullptr)
            panel->setVisible (showMixer);

    if (showMixer)
        animator.fadeOut (browserView, animationTime);
    else if (animationTime > 0)
        animator.fadeIn (browserView, animationTime);
    else
        browserView->setVisible (true);
}

// Drawers ----------------------------------------------------------------------

int TavrinDialog::closedContentHeight() const
{
    return juce::jmax (viewportHeight, rowsBottom);
}

int TavrinDialog::contentTargetHeight() const
{
    const auto open = (int) std::count (slotToolsOpen.begin(), slotToolsOpen.end(), true);
    return closedContentHeight() + open * drawerHeight;
}

void TavrinDialog::showSlotTools (int slot, bool open)
{
    // A drawer already in that state must not move the slots below again.
    if (! isMixerSlot (slot) || slotToolsOpen[(size_t) slot] == open)
        return;

    const bool browserUp = browserComponent() != nullptr && browserComponent()->isVisible();
    slotToolsOpen[(size_t) slot] = open;
    if (isAnimationEnabled() && ! browserUp)
        startTimer (toolsAnimationTimerId, toolsAnimationEndMs);

    // While the browser is up nothing on screen moves: the changes wait for
    // the return to the mixer view.
    if (browserUp)
    {
        if (selectDialog != nullptr)
            selectDialog->shiftSlotTargets (slot, open, false);
        adjustSavedContentHeight (open);
    }
    else if (selectDialog != nullptr)
    {
        selectDialog->animateSlotTools (slot, open);
    }
    if (mixDialog != nullptr)
        mixDialog->moveStripsBelow (slot, open);

    if (! browserUp)
    {
        animateContentHeight (contentTargetHeight());
        toolsSlot = slot;
    }
}

void TavrinDialog::showAllDrawersClosed()
{
    slotToolsOpen.fill (false);
    if (viewportContent != nullptr)
        animateContentHeight (closedContentHeight());
    if (auto* browserView = browserComponent(); browserView != nullptr && browserView->isVisible())
        savedContentHeight = closedContentHeight();
}

void TavrinDialog::adjustSavedContentHeight (bool open)
{
    savedContentHeight += open ? drawerHeight : -drawerHeight;
}

void TavrinDialog::animateContentHeight (int height)
{
    if (viewportContent != nullptr)
        animateBounds (*viewportContent, viewportContent->getBounds().withHeight (height));
}

void TavrinDialog::animateBounds (juce::Component& component, juce::Rectangle<int> bounds)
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

void TavrinDialog::endToolsAnimation()
{
    stopTimer (toolsAnimationTimerId);
    if (mixDialog == nullptr || viewport == nullptr || ! isMixerSlot (toolsSlot))
        return;
    if (auto* browserView = browserComponent(); browserView != nullptr && browserView->isVisible())
        return;

    const int stripTop = mixDialog->getY() + mixDialog->getStripPosition (toolsSlot).y;
    const int spaceBelowTop = viewportHeight - stripTop + viewport->getViewPositionY();
    if (spaceBelowTop > visibilityMarginPixels && spaceBelowTop >= mixDialog->getFirstStripHeight())
        return;

    scrollRemainder = scrollTargetPixels - spaceBelowTop;
    // A strip taller than the target already has its room.
    if (scrollRemainder > 0)
        startTimer (scrollTimerId, scrollPeriodMs);
}

void TavrinDialog::scrollTowardsDrawer()
{
    const int step = juce::jmin (scrollRemainder, scrollStepPixels);
    scrollRemainder -= step;
    if (viewport != nullptr)
        viewport->setViewPosition (viewport->getViewPositionX(), viewport->getViewPositionY() + step);
    if (scrollRemainder <= 0)
        stopTimer (scrollTimerId);
}

// Animation switch -------------------------------------------------------------

void TavrinDialog::toggleAnimation()
{
    animationTime = isAnimationEnabled() ? 0 : animationTimeMs;
    if (selectDialog != nullptr)
        selectDialog->setAnimationTime (animationTime);
    if (mixDialog != nullptr)
        mixDialog->setAnimationTime (animationTime);
    if (preferences != nullptr)
        preferences->enableAnimation = isAnimationEnabled();
}

void TavrinDialog::applyAnimationPreference()
{
    if (preferences != nullptr && ! preferences->enableAnimation && isAnimationEnabled())
        toggleAnimation();
}
