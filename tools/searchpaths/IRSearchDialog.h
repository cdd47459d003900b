#pragma once

#include "tools/searchpaths/IRSearchThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AppPreferences;
class SkinManager;
class ZEBDrawableButton;
class ZEBLabelComponent;
class ZEBProgressBar;

/** The small panel shown in a modal window while the missing-IR search runs:
    a description, the search's progress and Cancel. The search's end leaves
    the window's modal state with 1, Cancel with 0 once the search stopped.
    The panel owns the search. Message thread only. */
class IRSearchDialog : public juce::Component,
                       public juce::Button::Listener,
                       public juce::ChangeBroadcaster,
                       public juce::ChangeListener,
                       private juce::Timer
{
public:
    static constexpr int resultFinished = 1;
    static constexpr int resultCancelled = 0;
    static constexpr int stopTimeoutMs = 5000;

    /** The search replaces entries of paths in place; the caller leaves the
        list alone until the modal state ends. */
    IRSearchDialog (const SkinManager* skinManager, juce::StringArray& paths, const AppPreferences* preferences);
    ~IRSearchDialog() override;

    void startSearch();
    bool isSearchRunning() const;
    double getProgress() const { return thread.getProgress(); }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void loadSkin (const SkinManager& skinManager);
    void timerCallback() override;
    void endModalState (int result);

    IRSearchThread thread;
    std::unique_ptr<ZEBLabelComponent> descriptionLabel;
    std::unique_ptr<ZEBProgressBar> progressBar;
    std::unique_ptr<ZEBDrawableButton> cancelButton;
    juce::Colour backgroundColour;

    JUCE_DECLARE_NON_COPYABLE (IRSearchDialog)
};
