#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's only top-level window, fixed at 1026 x 648 pixels plus the
// title bar. Message thread only.
class MainAppWindow : public juce::DocumentWindow
{
public:
    static constexpr int contentWidth = 1026;
    static constexpr int contentHeight = 648;

    explicit MainAppWindow (const juce::String& title);

    void closeButtonPressed() override;

    // True when the application may quit now.
    bool canQuit();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAppWindow)
};
