/*
 * Hears the desktop's focus changes for as long as the bar lives, and answers focus arriving in
 * its own window with a synthetic mouse exit.
 */
#include "app/content/MainMenuBar.h"

MainMenuBar::MainMenuBar (juce::MenuBarModel* model)
    : juce::MenuBarComponent (model)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

MainMenuBar::~MainMenuBar()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void MainMenuBar::globalFocusChanged (juce::Component* focused)
{
    auto* window = getTopLevelComponent();
    // Focus that went nowhere or to another window, or a modal box still blocking the bar, leaves
    // the bar as it is.
    if (focused == nullptr || ! (focused == window || window->isParentOf (focused)) || isCurrentlyBlockedByAnotherModalComponent())
        return;

    // The bar's own answer to a pointer leaving it, given where the pointer is now.
    const auto pointer = getMouseXYRelative().toFloat();
    const auto now = juce::Time::getCurrentTime();
    mouseExit (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pointer, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, this, this, now, pointer, now, 0, false));
}
