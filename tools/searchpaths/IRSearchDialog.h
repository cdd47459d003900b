#pragma once

#include "app/contracts/ToolHosts.h"
#include "tools/searchpaths/IRSearchThread.h"
#include "widgets/skin/SkinTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AppPreferences;
class SkinManager;
class ZEBDrawableButton;
class ZEBLabelComponent;
class ZEBProgressBar;

/** The small panel shown in a modal window while the missing-IR search runs:
    a description, the search's progress and Cancel. The search's end leaves
    the window's modal state with 1. Cancel answers at once: the panel says
    the search is stopping, and stays up, Cancel disabled, until the walk
    ends at its next entry; then the modal state ends with 0. Either way the
    paths found so far are then written into the caller's list, on the
    message thread. The panel owns the search and never waits for it: gone
    while the walk is still held in a folder, it leaves the walk to end by
    itself. Message thread only. */
class IRSearchDialog : public juce::Component,
                       public juce::Button::Listener,
                       private juce::Timer
{
public:
    static constexpr int resultFinished = 1;
    static constexpr int resultCancelled = 0;
    static constexpr const char* searchingText = "Searching for missing IRs...";
    static constexpr const char* stoppingText = "Stopping the search...";

    /** The widgets the skin's "IRSearchSkin" section makes. */
    static const SkinTable<IRSearchDialog>& skinTable();

    /** Found entries replace those of paths when the search ends, before the
        modal state does; the caller keeps the list until then. The hook is
        the search's (IRSearchThread::EntryHook). */
    IRSearchDialog (const ToolBasics& basics, juce::StringArray& paths, IRSearchThread::EntryHook hook = {});
    ~IRSearchDialog() override;

    void startSearch();
    bool isSearchRunning() const;
    double getProgress() const { return search.getProgress(); }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

private:
    void loadSkin (const SkinManager& skinManager);
    void timerCallback() override;
    void endModalState (int result);

    juce::StringArray& paths;
    IRSearchThread search;
    bool cancelled = false;
    std::unique_ptr<ZEBLabelComponent> descriptionLabel;
    std::unique_ptr<ZEBProgressBar> progressBar;
    std::unique_ptr<ZEBDrawableButton> cancelButton;
    juce::Colour backgroundColour;

    JUCE_DECLARE_NON_COPYABLE (IRSearchDialog)
};
