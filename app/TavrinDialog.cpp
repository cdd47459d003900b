/*
 * Creates the program's long-lived objects, paints the skin's background and keeps the title and
 * progress bar in step with the session. The constructor leaves the dialog without skin widgets;
 * loadSkin() reads them and starts the timer, whose ticks go to updateMixProgress().
 * startProcessing() hands the engine its processor and this dialog as owner, and the engine puts
 * its questions to the methods at the end. The progress bar stays null until a skin supplies one,
 * so code that uses it checks first.
 */
#include "app/TavrinDialog.h"

#include "app/MainAppWindow.h"
#include "device/protocol/DeviceRecords.h"
#include "widgets/SkinValues.h"

TavrinDialog::TavrinDialog()
{
    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    preferences = std::make_unique<AppPreferences>();
    processing = std::make_unique<TavrinProcessing>();
    skinManager = std::make_unique<SkinManager>();
    lookAndFeel = std::make_unique<TavrinLookAndFeel> (*skinManager);

    setOpaque (true);
    preferences->load();
    // The session receives this dialog while it is still being constructed, so the objects it may
    // ask for have to exist by now.
    session = std::make_unique<TavrinSession> (this);
    sessionDocument = std::make_unique<SessionDocument> (*session);

    addChildComponent (bubble);
    bubble.setAlwaysOnTop (true);
    setSize (contentWidth, contentHeight);
}

TavrinDialog::~TavrinDialog()
{
    // The refresh uses the session and the engine, so it stops before either is deleted.
    stopTimer (refreshTimerId);
    savePreferences();
    // Clears the default only if it is this dialog's own; one set elsewhere stays in force.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // The engine's thread reads the session and the preferences: it stops
    // before either goes away.
    processing.reset();
    preferences.reset();
    commandManager.reset();
    progressBar.reset();
    // The look-and-feel was built on a reference to the skin manager, and the document on one to
    // the session, so each goes before the object it refers to.
    lookAndFeel.reset();
    sessionDocument.reset();
    session.reset();
    skinManager.reset();
}

void TavrinDialog::startProcessing (CabinetAudioProcessor* processor)
{
    processing->startProcessing (processor, this);
}

bool TavrinDialog::savePreferences()
{
    // False covers both missing preferences and a failed write.
    return preferences != nullptr && preferences->save();
}

void TavrinDialog::loadPreferences()
{
    if (preferences != nullptr)
        preferences->load();
}

// Skin -------------------------------------------------------------------------

void TavrinDialog::loadSkin()
{
    lookAndFeel->reloadSkin();
    // JUCE does not take ownership of the default look-and-feel, which is why the destructor has
    // to withdraw it.
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    if (skinManager->isLoaded())
        if (auto* section = skinManager->getSection ("MainSkin"))
            readMainSkin (*section);

    // Starts even when no skin was loaded, because the window title is refreshed without one.
    startTimer (refreshTimerId, refreshPeriodMs);
}

void TavrinDialog::readMainSkin (const juce::XmlElement& section)
{
    for (auto* widget : section.getChildWithTagNameIterator ("Widget"))
    {
        // Names not handled here are passed over. If a name occurs twice, the later widget
        // replaces what the earlier one set.
        const auto name = widget->getStringAttribute ("name");
        if (name == "TavrinBackground")
            background = skinManager->getImage (widget->getStringAttribute ("icon"));
        else if (name == "progressBar")
            readProgressBar (*widget);
        else if (name == "bubbleMessage")
            readBubbleStyle (*widget);
    }
    repaint();
}

void TavrinDialog::readProgressBar (const juce::XmlElement& widget)
{
    // Loading a skin again deletes the old bar, which leaves the dialog as it goes. Pointers
    // fetched earlier through getProgressBar() are then no longer valid.
    progressBar = std::make_unique<ZEBProgressBar>();
    progressBar->setColour (juce::ProgressBar::foregroundColourId, getSkinColour (widget, "foregroundColor"));
    progressBar->setColour (juce::ProgressBar::backgroundColourId, getSkinColour (widget, "backgroundColor"));
    progressBar->setBounds (getSkinRectangle (widget, "bounds"));
    progressBar->setTextToDisplay (widget.getStringAttribute ("text"));
    // Added hidden; updateMixProgress() shows it when a mix runs.
    addChildComponent (*progressBar);
}

void TavrinDialog::readBubbleStyle (const juce::XmlElement& widget)
{
    const auto height = (float) getSkinReal (widget, "fontSize");
    // Keeps the height positive and bounded: 0 becomes 0.1 and 20000 becomes 10000.
    auto font = juce::Font (juce::jlimit (0.1f, 10000.0f, height));
    // A font made from a typeface starts at its own default height, so the one chosen above is
    // carried over. Without a typeface the default font stays.
    if (auto typeface = skinManager->getTypeface (widget.getStringAttribute ("font")))
        font = juce::Font (typeface).withHeight (font.getHeight());
    // Bold comes last, since the typeface step replaces the whole font and would lose it.
    if (getSkinInt (widget, "fontBold") != 0)
        font = font.boldened();

    bubbleStyle.font = font;
    bubbleStyle.textColour = getSkinColour (widget, "fontColor");
    bubbleStyle.backgroundColour = getSkinColour (widget, "backgroundColor");
    bubbleStyle.popTimeMs = getSkinInt (widget, "bubblePopTime");
}

void TavrinDialog::paint (juce::Graphics& g)
{
    // The dialog is declared opaque, so it must cover its whole area itself, even with no image or
    // one smaller than the window.
    g.fillAll (juce::Colours::black);
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

// Refresh ----------------------------------------------------------------------

void TavrinDialog::timerCallback (int timerId)
{
    if (timerId == refreshTimerId)
        updateMixProgress();
}

void TavrinDialog::updateMixProgress()
{
    const bool mixSlotLoaded = session->hasMixSlotLoaded();
    // Only tried, never waited for: a long mix must not stall the interface.
    const bool busy = processing->isMixBusy();

    // Stands before the early return so that the title keeps up even without a bar or a mix slot.
    updateWindowTitle();

    // With no mix slot the bar belongs to whoever else shows progress on it.
    if (progressBar == nullptr || ! mixSlotLoaded)
        return;
    if (busy)
    {
        progressBar->setTextToDisplay (mixInProgressText);
        // Stays at 1.0 for the whole mix: the bar tells that one is running, not how far it has
        // come.
        progressBar->progress = 1.0;
        progressBar->setVisible (true);
    }
    else
    {
        // Repeated at every tick while a mix slot is loaded and the engine is idle, so a bar shown
        // by other code disappears within about 100 ms.
        progressBar->setVisible (false);
    }
}

void TavrinDialog::updateWindowTitle()
{
    const auto name = session->getSessionName();
    // A session without a name leaves the previous title in place.
    if (name.isEmpty())
        return;

    // A session named "Demo" shows as "Demo*" while it has unsaved changes.
    const auto title = name + (session->hasUnsavedChanges() ? "*" : "");
    lookAndFeel->setTitleText (title);
    // Spares the window from being renamed ten times a second with the same text.
    if (title == shownTitle)
        return;

    shownTitle = title;
    if (auto* window = findParentComponentOfClass<MainAppWindow>())
        window->setName (title);
}

// Events -----------------------------------------------------------------------

void TavrinDialog::buttonClicked (juce::Button*) {}

void TavrinDialog::changeListenerCallback (juce::ChangeBroadcaster*) {}

// The engine's owner ------------------------------------------------------------

ProcessingMode TavrinDialog::getDefaultProcessingMode()
{
    // This is the answer when there are no preferences.
    auto mode = ProcessingMode::none;
    if (preferences != nullptr)
        processingModeFromNumber (preferences->defaultProcessingMode, mode);
    return mode;
}

OutputFormat TavrinDialog::getOutputFormat()
{
    // Any other stored number, like missing preferences, gives the standard format.
    return preferences != nullptr && preferences->outputFormat == static_cast<int> (OutputFormat::lumaspan)
               ? OutputFormat::lumaspan
               : OutputFormat::standard;
}

juce::String TavrinDialog::getLastSessionFolder()
{
    return preferences != nullptr ? preferences->lastSession : juce::String();
}

void TavrinDialog::getDeviceRecords (DeviceInfo& device, SystemInfo& system)
{
    // No unit is identified until the transaction engine reports one.
    device = {};
    system = {};
}
