/*
 * Puts an import's report and its progress on screen. The first showProgress call builds a modal
 * box and later calls only change the bar's text, until hideProgress or the user closes it.
 */
#include "app/mixer/ImportBoxes.h"

#include "app/boxes/ImportNotification.h"
#include "app/ground/DialogLaunch.h"

namespace
{
// The Cancel button's result, distinct from the 0 hideProgress closes with, so that only the
// user's Cancel stops the load.
constexpr int cancelled = 1;

// The alert window gives no access to the bar it adds, so it is looked for among the direct
// children; null when there is none.
juce::ProgressBar* findBar (juce::Component& box)
{
    for (auto* child : box.getChildren())
        if (auto* bar = dynamic_cast<juce::ProgressBar*> (child))
            return bar;
    return nullptr;
}
} // namespace

ImportBoxes::~ImportBoxes()
{
    hideProgress();
}

juce::String ImportBoxes::progressMessage (int files)
{
    return "Reading " + juce::String (files) + (files == 1 ? " file." : " files.");
}

juce::String ImportBoxes::progressText (int filesRead, int files)
{
    return juce::String (filesRead) + " of " + juce::String (files) + " read";
}

void ImportBoxes::report (const juce::Array<IRRecord*>& records, const juce::String& leftOutNote, std::function<void()> done)
{
    ImportNotification (ImportNotification::Kind::import).show (records, std::move (done), leftOutNote);
}

void ImportBoxes::showProgress (int filesRead, int files, std::function<void()> cancel)
{
    if (progressBox == nullptr)
    {
        auto box = std::make_unique<juce::AlertWindow> (progressTitle, progressMessage (files), juce::MessageBoxIconType::NoIcon);
        // The bar keeps a reference to this value, so it is a member and not a local.
        box->addProgressBarComponent (progress);
        box->addButton ("Cancel", cancelled, juce::KeyPress (juce::KeyPress::escapeKey));
        progressBox = box.get();
        progressBar = findBar (*box);
        // The modal state deletes the box when it is dismissed; from here on only safe pointers
        // follow it.
        box.release()->enterModalState (true, returningFocus ([cancel = std::move (cancel)] (int result)
                                                              {
                                                                  if (result == cancelled)
                                                                      cancel(); }),
                                        true);
    }
    if (auto* bar = progressBar.getComponent())
        bar->setTextToDisplay (progressText (filesRead, files));
}

void ImportBoxes::hideProgress()
{
    if (auto* box = progressBox.getComponent())
    {
        // Forgotten before the box closes, so that a later showProgress builds a new one.
        progressBox = nullptr;
        progressBar = nullptr;
        box->exitModalState (0);
    }
}
