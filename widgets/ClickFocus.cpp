#include "widgets/ClickFocus.h"

#include <algorithm>

namespace
{
struct NoDefaultTraverser : public juce::KeyboardFocusTraverser
{
    juce::Component* getDefaultComponent (juce::Component*) override { return nullptr; }
};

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

std::unique_ptr<juce::ComponentTraverser> ClickFocus::createTraverser()
{
    return std::make_unique<NoDefaultTraverser>();
}

bool ClickFocus::enter (bool forwards)
{
    if (content.hasKeyboardFocus (true))
        return false;

    auto all = juce::KeyboardFocusTraverser().getAllComponents (&content);
    all.erase (std::remove_if (all.begin(), all.end(), [] (juce::Component* c)
                               { return ! c->getWantsKeyboardFocus() || ! c->isShowing(); }),
               all.end());
    if (all.empty())
        return false;

    (forwards ? all.front() : all.back())->grabKeyboardFocus();
    return true;
}

void ClickFocus::mouseDown (const juce::MouseEvent& event)
{
    // The focus the click itself gave stays (the framework gives it to no
    // neighbour here); what it found on a control it did not touch goes.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && focused == focusBefore.getComponent() && content.isParentOf (focused) && ! staysOnClick (*event.originalComponent, *focused))
        focused->giveAwayKeyboardFocus();
}

void ClickFocus::globalFocusChanged (juce::Component* focused)
{
    focusBefore = focused;
}
