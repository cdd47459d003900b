/*
 * Runs the missing-IR search behind a modal panel and polls it with a timer. startSearch starts
 * the walk and the timer; each tick refreshes the progress bar and checks whether the walk has
 * ended. Cancel only asks the walk to stop, so both endings pass through timerCallback, which
 * hands over the paths and leaves the modal state.
 */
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

IRSearchDialog::IRSearchDialog (const ToolBasics& basics, juce::StringArray& pathsToSearch, IRSearchThread::EntryHook hook)
    : paths (pathsToSearch), search (pathsToSearch, basics.preferences, std::move (hook))
{
    loadSkin (basics.skin);
}

IRSearchDialog::~IRSearchDialog() = default;

const SkinTable<IRSearchDialog>& IRSearchDialog::skinTable()
{
    using D = IRSearchDialog;
    using K = SkinKind;
    static const SkinTable<D> table {
        "IRSearchSkin",
        {
            { "descriptionLabel", K::squeezedLabel, &D::descriptionLabel, searchingText },
            { "progressBar", K::progressBar, &D::progressBar },
            { "cancelButton", K::button, &D::cancelButton, "Cancel" },
        },
    };
    return table;
}

void IRSearchDialog::loadSkin (const SkinManager& skinManager)
{
    backgroundColour = bindSizedSkin (*this, &skinManager, skinTable()).backgroundColour.value_or (juce::Colour());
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
        // The list is filled before the modal state ends, because the caller may read it as soon
        // as that happens.
        paths = search.getPaths();
        endModalState (cancelled ? resultCancelled : resultFinished);
    }
}

void IRSearchDialog::buttonClicked (juce::Button* button)
{
    // A second click does nothing once cancelling has begun.
    if (button != cancelButton.get() || cancelled)
        return;

    // Never waited for here: the walk may be held in a folder that does not
    // answer. The timer ends the modal state once the walk has ended.
    cancelled = true;
    search.stop();
    cancelButton->setEnabledAndDim (false, true);
    if (descriptionLabel != nullptr)
        descriptionLabel->setText (stoppingText, juce::dontSendNotification);
    // If the walk has already ended, the panel closes now instead of at the next tick, up to 50 ms
    // later.
    if (! search.isRunning())
        timerCallback();
}

void IRSearchDialog::endModalState (int result)
{
    // Stopped first, so no later tick ends the modal state a second time.
    stopTimer();
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}
