#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HoverTooltips;

/** The running program's tooltips, which every dialog window made here
    registers with; the application hands them over while it runs, and none
    are set without one (as in tests). */
void setDialogTooltips (HoverTooltips* tooltips);

/** Makes the dialog window the options describe, with its content at the size
    the content had. The framework sizes a dialog for its own title bar and
    only then switches to the desktop's, which would stretch the content by
    that bar and the border. The running program's tooltips show in it.
    Message thread only. */
std::unique_ptr<juce::DialogWindow> createDialogWindow (juce::DialogWindow::LaunchOptions& options);

/** Shows the dialog as launchAsync does: modal without blocking, deleted when
    it is dismissed. */
juce::DialogWindow* launchDialogAsync (juce::DialogWindow::LaunchOptions& options);

/** A box's modal callback: once the box has closed, it puts the keyboard
    focus back where it was when the callback was made (the box takes it
    while it shows) and then passes the box's result on. */
juce::ModalComponentManager::Callback* returningFocus (std::function<void (int)> closed);

/** Shows the dialog as launchAsync does; once it has closed, the keyboard
    focus goes back where it was and closed runs with its result. */
juce::DialogWindow* launchDialogAsync (juce::DialogWindow::LaunchOptions& options, std::function<void (int)> closed);

/** The background of every dialog window: the skin's panel colour, as the
    program's look gives it. */
juce::Colour dialogBackground();

/** Sets the options of a tool's window: fixed size, the desktop's title bar, the
    dialog background, Escape closes it; the content stays its owner's. */
void setToolWindowOptions (juce::DialogWindow::LaunchOptions& options, const juce::String& title, juce::Component& content, juce::Component* centreAround);

/** Shows a tool's content modally, without blocking, in a fixed-size window
    with the desktop's title bar on the dialog background; Escape closes it.
    The window goes when it closes, and closed runs then. The content stays its
    owner's. */
void launchToolWindow (const juce::String& title, juce::Component& content, juce::Component* centreAround, std::function<void()> closed);
