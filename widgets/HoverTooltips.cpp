/*
 * Pointer events from the watched windows meet in pointerOver, which hides the tip, shows one at
 * once or starts the timer whose callback shows it. show and hide are a pair: show adds listeners
 * to the tip's owner, the focused component and the desktop, and hide takes them off again. Both
 * skip components in the windows list, which already have their listeners from watch.
 */
#include "widgets/HoverTooltips.h"

HoverTooltips::HoverTooltips (int delay)
    : delayMs (delay)
{
}

HoverTooltips::~HoverTooltips()
{
    stopTimer();
    hide();
    for (auto& window : windows)
        if (auto* component = window.getComponent())
            stopWatching (*component);
}

void HoverTooltips::watch (juce::Component& window)
{
    if (windows.contains (&window))
        return;
    // The true asks for the events of nested children as well, so e.eventComponent is the control
    // under the pointer and not just the window.
    window.addMouseListener (this, true);
    window.addKeyListener (this);
    window.addComponentListener (this);
    windows.add (&window);
}

void HoverTooltips::stopWatching (juce::Component& window)
{
    window.removeMouseListener (this);
    window.removeKeyListener (this);
    window.removeComponentListener (this);
}

juce::String HoverTooltips::tipFor (juce::Component& component)
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() || ! juce::Process::isForegroundProcess())
        return {};
    auto* client = dynamic_cast<juce::TooltipClient*> (&component);
    if (client == nullptr || component.isCurrentlyBlockedByAnotherModalComponent())
        return {};
    return client->getTooltip();
}

void HoverTooltips::mouseEnter (const juce::MouseEvent& e)
{
    pointerOver (*e.eventComponent, e.getScreenPosition());
}

void HoverTooltips::mouseMove (const juce::MouseEvent& e)
{
    pointerOver (*e.eventComponent, e.getScreenPosition());
}

void HoverTooltips::mouseExit (const juce::MouseEvent&)
{
    stopTimer();
    hide();
    // Forgetting the component makes a return to it count as a new one, which also lifts a
    // dismissal.
    hovered = nullptr;
    hoveredTip = {};
}

void HoverTooltips::mouseDown (const juce::MouseEvent&)
{
    stopTimer();
    hide();
    dismissed = true;
}

void HoverTooltips::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&)
{
    hide();
    if (hovered != nullptr && ! dismissed && hoveredTip.isNotEmpty())
        waitFrom (e.getScreenPosition());
}

bool HoverTooltips::keyPressed (const juce::KeyPress&, juce::Component*)
{
    hide();
    // False lets the key go on to whatever it was meant for.
    return false;
}

void HoverTooltips::globalFocusChanged (juce::Component*)
{
    hide();
}

void HoverTooltips::componentVisibilityChanged (juce::Component&)
{
    hideIfOwnerHidden();
}

void HoverTooltips::componentParentHierarchyChanged (juce::Component&)
{
    hideIfOwnerHidden();
}

void HoverTooltips::hideIfOwnerHidden()
{
    if (auto* owner = shownOwner.getComponent(); owner != nullptr && ! owner->isShowing())
        hide();
}

void HoverTooltips::componentBeingDeleted (juce::Component& component)
{
    // This comes before the window leaves the list, since hide reads the list to decide which
    // listeners to remove.
    if (auto* owner = shownOwner.getComponent(); owner == &component || component.isParentOf (owner))
        hide();
    if (windows.contains (&component))
    {
        stopWatching (component);
        windows.removeAllInstancesOf (&component);
    }
    windows.removeIf ([] (const WatchedComponent& window)
                      { return window == nullptr; });
}

void HoverTooltips::pointerOver (juce::Component& component, juce::Point<int> screenPosition)
{
    pointer = screenPosition;
    const auto tip = tipFor (component);
    const bool otherComponent = &component != hovered.getComponent();
    const bool changed = otherComponent || tip != hoveredTip;
    if (otherComponent)
        dismissed = false;
    hovered = &component;
    hoveredTip = tip;

    if (dismissed)
        return;
    if (tip.isEmpty())
    {
        stopTimer();
        hide();
    }
    else if (changed && (isTipShowing() || hidJustNow()))
    {
        stopTimer();
        show (component, tip);
    }
    else if (changed || (! isTipShowing() && screenPosition.getDistanceFrom (restPosition) > restTolerance))
    {
        // The distance runs from where the wait began, so small moves add up: 12 pixels away the
        // timer keeps running, 13 pixels away it starts afresh.
        waitFrom (screenPosition);
    }
}

void HoverTooltips::waitFrom (juce::Point<int> screenPosition)
{
    restPosition = screenPosition;
    startTimer (delayMs);
}

void HoverTooltips::timerCallback()
{
    // A JUCE timer repeats until stopped. The tip is asked for again below, because a mouse
    // button, a modal component or another application may have come in during the wait.
    stopTimer();
    auto* component = hovered.getComponent();
    if (component == nullptr || dismissed)
        return;
    if (const auto tip = tipFor (*component); tip.isNotEmpty())
        show (*component, tip);
}

void HoverTooltips::show (juce::Component& owner, const juce::String& tip)
{
    // The previous owner and key target must lose their listeners before their pointers are
    // overwritten below.
    hide();
    popup.showTip (owner, tip, pointer);
    shownOwner = &owner;
    if (! windows.contains (&owner))
        owner.addComponentListener (this);
    keyTarget = juce::Component::getCurrentlyFocusedComponent();
    if (auto* target = keyTarget.getComponent(); target != nullptr && ! windows.contains (target))
        target->addKeyListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

void HoverTooltips::hide()
{
    // Returning here keeps lastHideTime at the last real hide, so a mouseExit after a key press
    // does not lengthen the follow-on time.
    if (! isTipShowing())
        return;
    popup.hideTip();
    lastHideTime = juce::Time::getMillisecondCounter();
    hiddenOnce = true;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (auto* owner = shownOwner.getComponent(); owner != nullptr && ! windows.contains (owner))
        owner->removeComponentListener (this);
    if (auto* target = keyTarget.getComponent(); target != nullptr && ! windows.contains (target))
        target->removeKeyListener (this);
    shownOwner = nullptr;
    keyTarget = nullptr;
}

bool HoverTooltips::hidJustNow() const
{
    // Unsigned subtraction survives the counter's wrap: hidden at 4294967196 and asked at 100
    // gives 200, below 500. hiddenOnce keeps the initial lastHideTime of 0 from counting as a
    // hide.
    return hiddenOnce && juce::Time::getMillisecondCounter() - lastHideTime < (juce::uint32) followOnMs;
}
