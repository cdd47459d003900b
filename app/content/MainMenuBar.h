#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's menu bar. While a box blocks the window the bar hears
    nothing of the pointer, so a title the pointer rested on when the box
    opened would stay lit after the box is gone, until the pointer crossed
    the bar again. When the keyboard focus comes back into the window, the
    bar looks where the pointer is. Message thread only. */
class MainMenuBar : public juce::MenuBarComponent,
                    private juce::FocusChangeListener
{
public:
    explicit MainMenuBar (juce::MenuBarModel* model);
    ~MainMenuBar() override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    JUCE_DECLARE_NON_COPYABLE (MainMenuBar)
};
