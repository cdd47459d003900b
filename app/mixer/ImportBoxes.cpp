#include "app/mixer/ImportBoxes.h"

#include "app/boxes/ImportNotification.h"
#include "app/ground/DialogLaunch.h"

namespace
{
constexpr int cancelled = 1;
} // namespace

ImportBoxes::~ImportBoxes()
{
    hideProgress();
}

juce::String ImportBoxes::progressText (int filesRead, int files)
{
    return "Reading the files: " + juce::String (filesRead) + " of " + juce::String (files) + " read.";
}

void ImportBoxes::report (const juce::Array<IRRecord*>& records, const juce::String& leftOutNote, std::function<void()> done)
{
    ImportNotification (ImportNotification::Kind::import).show (records, std::move (done), leftOutNote);
}

void ImportBoxes::showProgress (int filesRead, int files, std::function<void()> cancel)
{
    const auto text = progressText (filesRead, files);
    if (progressBox != nullptr)
    {
        if (shownText != text)
            progressBox->setMessage (text);
        shownText = text;
        return;
    }

    auto box = std::make_unique<juce::AlertWindow> (progressTitle, text, juce::MessageBoxIconType::NoIcon);
    box->addProgressBarComponent (progress);
    box->addButton ("Cancel", cancelled, juce::KeyPress (juce::KeyPress::escapeKey));
    progressBox = box.get();
    shownText = text;
    box.release()->enterModalState (true, returningFocus ([cancel = std::move (cancel)] (int result)
                                                          {
                                                              if (result == cancelled)
                                                                  cancel(); }),
                                    true);
}

void ImportBoxes::hideProgress()
{
    if (auto* box = progressBox.getComponent())
    {
        progressBox = nullptr;
        box->exitModalState (0);
    }
}
