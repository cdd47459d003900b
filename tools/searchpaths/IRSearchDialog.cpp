#include "tools/searchpaths/IRSearchDialog.h"

#include "base/ThreadCheck.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBProgressBar.h"
#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinValues.h"

namespace
{
constexpr int progressRefreshMs = 50;
}

IRSearchDialog::IRSearchDialog (const SkinManager* skinManager, juce::StringArray& paths, const AppPreferences* preferences)
    : thread (paths, preferences, true)
{
    thread.addChangeListener (this);
    if (skinManager != nullptr)
        loadSkin (*skinManager);
}

IRSearchDialog::~IRSearchDialog()
{
    thread.removeChangeListener (this);
    thread.stopThread (-1);
}

void IRSearchDialog::loadSkin (const SkinManager& skinManager)
{
    auto* section = skinManager.getSection ("IRSearchSkin");
    if (section == nullptr)
        return;

    setSize (getSkinInt (*section, "width"), getSkinInt (*section, "height"));
    backgroundColour = getSkinColour (*section, "backgroundColor");
    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        juce::Component* built = nullptr;
        if (name == "descriptionLabel")
        {
            descriptionLabel = skinManager.createLabel (widget, name);
            descriptionLabel->setText ("Searching for missing IRs...", juce::dontSendNotification);
            built = descriptionLabel.get();
        }
        else if (name == "progressBar")
        {
            progressBar = skinManager.createProgressBar (widget);
            built = progressBar.get();
        }
        else if (name == "cancelButton")
        {
            cancelButton = skinManager.createDrawableButton (widget, name, this);
            cancelButton->setDisplayText ("Cancel");
            built = cancelButton.get();
        }
        if (built != nullptr)
            addAndMakeVisible (built);
    }
}

void IRSearchDialog::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void IRSearchDialog::startSearch()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    thread.startSearch();
    startTimer (progressRefreshMs);
}

bool IRSearchDialog::isSearchRunning() const
{
    return thread.isThreadRunning();
}

void IRSearchDialog::timerCallback()
{
    if (progressBar != nullptr)
        progressBar->progress = thread.getProgress();
}

void IRSearchDialog::buttonClicked (juce::Button* button)
{
    if (button != cancelButton.get())
        return;
    if (thread.isThreadRunning())
        thread.stopThread (stopTimeoutMs);
    endModalState (resultCancelled);
}

void IRSearchDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A cancelled search's last message may still arrive after Cancel.
    if (source == &thread && ! thread.threadShouldExit())
        endModalState (resultFinished);
}

void IRSearchDialog::endModalState (int result)
{
    stopTimer();
    timerCallback();
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}
