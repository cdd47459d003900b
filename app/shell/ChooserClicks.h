#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Quick clicks in the program's file choosers pair up only on the listing
    they were made on, and never reach a window beneath a chooser they closed.

    The framework counts a series of quick clicks wherever they land, so a
    triple click on a folder enters it with the first two and double-clicks
    whatever file the new listing puts under the pointer with the third; and
    the third click of a triple click that chose a file lands on the window
    beneath the closed chooser. Here, for the double-click time after a
    chooser's listing changes, a press on the list is taken as a single click
    on the row it hits; and for the double-click time after the second or
    later click of a series that closed a chooser, presses on every window
    are dropped (no window is made
    modal for it: the framework brings a modal window to the front, and one
    without a window of its own would leave it trying forever).

    A chooser is watched from the first press inside it; while it exists
    this watches every press of the program. Message thread only. */
class ChooserClicks : private juce::MouseListener
{
public:
    ChooserClicks();
    ~ChooserClicks() override;

private:
    class Watch;
    class Shield;
    class Blocker;

    void mouseDown (const juce::MouseEvent& e) override;
    void chooserClosed();
    void forget (Watch& watch);

    std::vector<std::unique_ptr<Watch>> watches;
    std::unique_ptr<Blocker> blocker;
    int lastPressClicks = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ChooserClicks)
    JUCE_DECLARE_NON_COPYABLE (ChooserClicks)
};
