/*
 * Keeps one reusable window for tooltips. showTip records the owner and text, places the window,
 * then puts it on the desktop; hideTip undoes this and also runs from the destructor. Painting
 * goes back to the owner's look-and-feel, through a safe pointer that turns null if the owner is
 * deleted while its tip shows.
 */
#include "widgets/TipPopup.h"

TipPopup::TipPopup()
    : juce::Component ("tooltip")
{
    setAlwaysOnTop (true);
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

TipPopup::~TipPopup()
{
    hideTip();
}

void TipPopup::showTip (juce::Component& ownerOfTip, const juce::String& tipText, juce::Point<int> screenPosition)
{
    owner = &ownerOfTip;
    text = tipText;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (screenPosition);
    // The display's user area leaves out taskbars and the like; without a display the owner's
    // window bounds the tip.
    const auto area = display != nullptr ? display->userArea : ownerOfTip.getTopLevelComponent()->getScreenBounds();
    setBounds (ownerOfTip.getLookAndFeel().getTooltipBounds (text, screenPosition, area));
    setVisible (true);
    // A tip that replaces another reuses the window already on the desktop.
    if (! isOnDesktop())
        addToDesktop (juce::ComponentPeer::windowHasDropShadow
                      | juce::ComponentPeer::windowIsTemporary
                      | juce::ComponentPeer::windowIgnoresKeyPresses
                      | juce::ComponentPeer::windowIgnoresMouseClicks);
    toFront (false);
    repaint();
}

void TipPopup::hideTip()
{
    if (isOnDesktop())
        removeFromDesktop();
    setVisible (false);
    owner = nullptr;
    text = {};
}

void TipPopup::paint (juce::Graphics& g)
{
    if (auto* component = owner.getComponent())
        component->getLookAndFeel().drawTooltip (g, text, getWidth(), getHeight());
}

std::unique_ptr<juce::AccessibilityHandler> TipPopup::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler (*this);
}
