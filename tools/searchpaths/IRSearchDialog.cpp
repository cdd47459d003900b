#include "tools/searchpaths/IRSearchDialog.h"

#include "base/ThreadCheck.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBProgressBar.h"
#include "widgets/skin/SkinManager.h"

namespace
{
constexpr int progressRefreshMs = 50;
}

IRSearchDialog::IRSearchDialog (const SkinManager* skinManager, juce::StringArray& pathsToSearch, const AppPreferences* preferences, IRSearchThread::EntryHook hook)
    : paths (pathsToSearch), search (pathsToSearch, preferences, std::move (hook))
{
    if (skinManager != nullptr)
        loadSkin (*skinManager);
}

IRSearchDialog::~IRSearchDialog() = default;

void IRSearchDialog::loadSkin (const SkinManager& skinManager)
{
    auto* section = skinManager.getSection ("IRSearchSkin");
    if (section == nullptr)
        return;

    const auto box = skinManager.readPanelBox (*section);
    setSize (box.bounds.getWidth(), box.bounds.getHeight());
    backgroundColour = box.backgroundColour.value_or (juce::Colour());
    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        juce::Component* built = nullptr;
        if (name == "descriptionLabel")
        {
            descriptionLabel = skinManager.createLabel (widget, name);
            descriptionLabel->setText (searchingText, juce::dontSendNotification);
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
    search.startSearch();
    startTimer (progressRefreshMs);
}

bool IRSearchDialog::isSearchRunning() const
{
    return search.isRunning();
}

void IRSearchDialog::timerCallback()
{
    if (progressBar != nullptr)
        progressBar->progress = search.getProgress();
    if (! search.isRunning())
    {
        paths = search.getPaths();
        endModalState (cancelled ? resultCancelled : resultFinished);
    }
}

void IRSearchDialog::buttonClicked (juce::Button* button)
{
    if (button != cancelButton.get() || cancelled)
        return;

    // Never waited for here: the walk may be held in a folder that does not
    // answer. The timer ends the modal state once the walk has ended.
    cancelled = true;
    search.stop();
    cancelButton->setEnabledAndDim (false, true);
    if (descriptionLabel != nullptr)
        descriptionLabel->setText (stoppingText, juce::dontSendNotification);
    if (! search.isRunning())
        timerCallback();
}

void IRSearchDialog::endModalState (int result)
{
    stopTimer();
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}
