#pragma once

#include "app/mixer/IRImporter.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The boxes a load of IR files shows: the import notice, and on a long load
    a progress box whose Cancel (or Escape) stops it. The files of a load are
    read side by side, so the count read moves in steps: the box's bar says
    it is busy and counts the files read in words. Message thread only. */
class ImportBoxes : public IRImporter::Dialogue
{
public:
    static constexpr const char* progressTitle = "IR Import";
    static juce::String progressMessage (int files);
    /** The bar's text. */
    static juce::String progressText (int filesRead, int files);

    ~ImportBoxes() override;

    void report (const juce::Array<IRRecord*>& records, const juce::String& leftOutNote, std::function<void()> done) override;
    void showProgress (int filesRead, int files, std::function<void()> cancel) override;
    void hideProgress() override;

private:
    juce::Component::SafePointer<juce::AlertWindow> progressBox;
    juce::Component::SafePointer<juce::ProgressBar> progressBar;
    // Below 0: the bar's busy look.
    double progress = -1.0;
};
