#include "widgets/ClickFocus.h"

namespace
{
// Whether the focus that the click found may stay: on what was clicked, or
// on the control the clicked part belongs to (a knob's label).
bool staysOnClick (const juce::Component& clicked, const juce::Component& focused)
{
    return &clicked == &focused || focused.isParentOf (&clicked);
}
} // namespace

ClickFocus::ClickFocus (juce::Component& contentToWatch)
    : content (contentToWatch)
{
    content.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

ClickFocus::~ClickFocus()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    content.removeMouseListener (this);
}

void ClickFocus::mouseDown (const juce::MouseEvent& event)
{
    // The focus the click itself gave stays (the framework gives it to no
    // neighbour here); what it found on a control it did not touch goes.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && focused == focusBefore.getComponent() && content.isParentOf (focused) && ! staysOnClick (*event.originalComponent, *focused))
        focused->giveAwayKeyboardFocus();

    focused = juce::Component::getCurrentlyFocusedComponent();
    chosen = focused != nullptr && content.isParentOf (focused) ? focused : nullptr;
}

void ClickFocus::globalFocusChanged (juce::Component* focused)
{
    focusBefore = focused;
    auto* peer = content.getPeer();
    if (peer == nullptr)
        return;

    if (focused == nullptr ? ! peer->isFocused() : ! isInWindow (*focused))
    {
        windowAway = true;
        return;
    }
    // The first focus that is the framework's memory after the window was
    // away is its restoring; a click's focus can come before it.
    if (windowAway && focused != nullptr && focused == peer->getLastFocusedSubcomponent())
    {
        windowAway = false;
        returnToChoice (*focused);
        return;
    }
    chosen = focused != nullptr && content.isParentOf (focused) ? focused : nullptr;
}

bool ClickFocus::isInWindow (const juce::Component& component) const
{
    auto* window = content.getTopLevelComponent();
    return &component == window || window->isParentOf (&component);
}

void ClickFocus::returnToChoice (juce::Component& restored)
{
    auto* choice = chosen.getComponent();
    // A click's focus the clicked control passed on (a cell to its list) is the same choice.
    if (choice == &restored || (choice != nullptr && content.isParentOf (&restored) && (choice->isParentOf (&restored) || restored.isParentOf (choice))))
        return;

    if (choice != nullptr && choice->isShowing() && choice->isEnabled() && choice->getWantsKeyboardFocus())
        choice->grabKeyboardFocus();
    else if (content.isParentOf (&restored))
        restored.giveAwayKeyboardFocus();
}
