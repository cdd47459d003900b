#include "app/content/TavrinDialog.h"

#include "app/boxes/AboutDialog.h"
#include "app/boxes/LumaspanDialog.h"
#include "app/content/MainContentTexts.h"
#include "ir/live/CabinetAudioProcessor.h"
#include "widgets/skin/SkinTable.h"

namespace
{
/** The settings file is read before the session takes its defaults from it. */
std::unique_ptr<AppPreferences> loadedPreferences()
{
    auto preferences = std::make_unique<AppPreferences>();
    preferences->load();
    return preferences;
}
} // namespace

TavrinDialog::TavrinDialog (ToolFactories toolsToInstall, std::unique_ptr<CommandPerformer> commandTarget)
    : commandManager (std::make_unique<juce::ApplicationCommandManager>()),
      preferences (loadedPreferences()),
      processing (std::make_unique<TavrinProcessing>()),
      communicator (std::make_unique<TavrinCommunicator>()),
      deviceActivity (std::make_unique<DeviceActivity> (*communicator)),
      commands (std::move (commandTarget)),
      skinManager (std::make_unique<SkinManager>()),
      lookAndFeel (std::make_unique<TavrinLookAndFeel> (*skinManager)),
      connectionHost (createConnectionHost()),
      connection (std::make_unique<DeviceConnectionFlow> (*communicator, *connectionHost)),
      cabEasySetup (std::make_unique<CabEasySetup> (*communicator)),
      mixerOwner (session, *preferences, *communicator),
      session (&mixerOwner),
      sessionDocument (std::make_unique<SessionDocument> (session)),
      toolBasics (*preferences, *skinManager),
      windowToolLink (toolBasics, *communicator),
      browserLink (toolBasics, { *communicator, *deviceActivity, *processing, *connection, *cabEasySetup, toolPanels, selectMix }),
      cabPickerLink (toolBasics, *communicator, *deviceActivity, *processing, commands),
      captureLink (toolBasics, *communicator, *communicator, commands, *connection),
      selectorLink (toolBasics, *deviceActivity, commands, toolPanels),
      mixerStripLink (*skinManager, commands),
      saveExportLink (toolBasics, *communicator, *deviceActivity, *processing, *connection),
      selectMixLink (widgets, selectMix, toolPanels, *preferences),
      slotEditor (std::make_unique<SlotEditor> (session, *processing, *preferences, selectMixLink)),
      toolPanels (std::move (toolsToInstall), { toolBasics, windowToolLink, browserLink, cabPickerLink, captureLink }, *this)
{
    // The mix and a slot leave for the unit through the engine's "Send IR".
    processing->setCommunicator (communicator.get());
    liveMode = std::make_unique<LiveModeSwitch> (*processing);
    communicator->setAlertSink (&alertSink);

    setOpaque (true);
    setSize (contentWidth, contentHeight);
}

TavrinDialog::~TavrinDialog()
{
    refreshTicker.reset();
    communicator->setProgressBar (nullptr);
    communicator->setAlertSink (nullptr);
    communicator->removeListener (this);
    savePreferences();
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // Commands still coming in (a check's answer, a dialog's choice) find no target.
    menuBar.reset();
    commands.letGo();

    // The engine's thread reads the session and the preferences: it stops
    // before either goes away. The rest goes in reverse order of declaration,
    // the widgets before the skin manager and look-and-feel they were made from.
    processing.reset();
}

void TavrinDialog::attachWindow (ContentWindow& windowToUse)
{
    window = &windowToUse;
    connection->setWindow (&windowToUse);
}

void TavrinDialog::startProcessing (CabinetAudioProcessor* processor)
{
    processing->startProcessing (processor, &mixerOwner);
}

bool TavrinDialog::savePreferences()
{
    return preferences != nullptr && preferences->save();
}

void TavrinDialog::loadPreferences()
{
    if (preferences != nullptr)
        preferences->load();
}

void TavrinDialog::setWaitCursor (bool on)
{
    if (on)
        juce::MouseCursor::showWaitCursor();
    else
        juce::MouseCursor::hideWaitCursor();
}

// Skin -------------------------------------------------------------------------

void TavrinDialog::loadSkin()
{
    commandManager->setFirstCommandTarget (commands.getTarget());
    commandManager->registerAllCommandsForTarget (commands.getTarget());

    lookAndFeel->reloadSkin();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    menuBarModel.setCommandManager (commandManager.get());
    menuBarModel.setLookAndFeel (lookAndFeel.get());

    if (skinManager->isLoaded())
    {
        toolPanels.createCabPicker();
        readMainSkin();
        toolPanels.createToolPanels (*this);
        adoptCaptureLabels();
    }
    layoutPanels();
    createMenuBar();

    communicator->addListener (this);
    loadPanelSkins();
    // Transactions show their progress on the window's bar.
    if (progressBar != nullptr)
    {
        progressSink = std::make_unique<ProgressBarSink> (*progressBar);
        communicator->setProgressBar (progressSink.get());
    }
    // The refresh rides on the window's frames: an idle program wakes no more often for it.
    refreshTicker = std::make_unique<FrameTicker> (*this, refreshPeriodMs, [this]
                                                   { updateMixProgress(); });
}

void TavrinDialog::createMenuBar()
{
    menuBarModel.rebuildMenus();
    menuBar = std::make_unique<MainMenuBar> (&menuBarModel);
    menuBar->setBounds (menuBarModel.getMenuBarBounds());
    addAndMakeVisible (*menuBar);
}

void TavrinDialog::refreshMenus()
{
    menuBarModel.rebuildMenus();
    // The scratch pads are those of the unit linked when the menu is next shown.
    connection->forgetScratchpadMenu();
}

void TavrinDialog::attachCommandTarget()
{
    communicator->setCommandTarget (&commands.getTarget()->getCommandSink());
}

const SkinTable<TavrinDialog>& TavrinDialog::skinTable()
{
    using D = TavrinDialog;
    using K = SkinKind;
    const auto mixerButton = [] (D& d) -> std::unique_ptr<ZEBPaintedButton>&
    { return d.widgets.mixerButton; };
    const auto browserButton = [] (D& d) -> std::unique_ptr<ZEBPaintedButton>&
    { return d.widgets.browserButton; };
    // Each pair shows its current choice on and disabled, the other off and enabled.
    static const SkinTable<D> table {
        "MainSkin",
        {
            { "TavrinBackground", K::record, {}, nullptr, [] (D& d, auto&, auto& e)
              { d.background = d.readShownImage (e); } },
            { "progressBar", K::progressBar, &D::progressBar, nullptr, [] (D& d, auto&, auto&)
              { d.progressBar->setVisible (false); } },
            { "SelectorMixerViewport", K::record, {}, nullptr, [] (D& d, auto& s, auto& e)
              { d.selectMix.create (s.readViewportProperties (e)); } },
            { "SelectorBox", K::record, {}, nullptr, [] (D& d, auto&, auto& e)
              { d.createSelectorBox (e); } },
            { "MixerBox", K::record, {}, nullptr, [] (D& d, auto&, auto& e)
              { d.createMixerBox (e); } },
            { "BrowserBox", K::record, {}, nullptr, [] (D& d, auto&, auto& e)
              { d.createBrowserBox (e); } },
            { "SaveExportBox", K::record, {}, nullptr, [] (D& d, auto&, auto& e)
              { d.createSaveExportBox (e); } },
            { "IRCaptureBackground", K::record, {}, nullptr, [] (D& d, auto&, auto& e)
              { d.readCaptureBackground (e); } },
            { "TavrinAbout", K::button, &D::aboutButton },
            { "liveModeHelp", K::button, &D::liveModeHelpButton },
            { "mixModeHelp", K::button, &D::mixModeHelpButton },
            { "LumaspanIcon", K::button, &D::lumaspanIcon },
            { "XAll", K::button, &D::removeAllButton },
            { "SelectorFrameTop", K::decoration, &D::selectorFrameTop },
            { "SelectorFrameBottom", K::decoration, &D::selectorFrameBottom },
            { "MixerFrameTop", K::decoration, &D::mixerFrameTop },
            { "MixerFrameBottom", K::decoration, &D::mixerFrameBottom },
            { "liveModeButton", K::paintedButton, &D::liveModeButton, nullptr, [] (D& d, auto&, auto&)
              { d.liveModeButton->setToggleState (d.processing->isLiveMode() ? 1 : 0); } },
            { "liveModeBypassButton", K::paintedButton, &D::liveBypassButton, nullptr, [] (D& d, auto&, auto&)
              { d.liveBypassButton->setEnabled (false); } },
            { "mixerButton", K::paintedButton, mixerButton, nullptr, [] (D& d, auto&, auto&)
              {
                  d.widgets.mixerButton->setToggleState (1);
                  d.widgets.mixerButton->setEnabled (false);
              } },
            { "browserButton", K::paintedButton, browserButton },
            { "seriesButton", K::paintedButton, &D::seriesButton },
            { "parallelButton", K::paintedButton, &D::parallelButton },
            { "mixModeLabel", K::squeezedLabel, &D::mixModeLabel, "Mode" },
            { "LumaspanLabel", K::squeezedLabel, &D::lumaspanLabel, nullptr, [] (D& d, auto&, auto&)
              {
                  d.lumaspanLabel->setText (MainContentTexts::lumaspanLegend(), juce::dontSendNotification);
                  d.lumaspanLabel->addMouseListener (&d, false);
              } },
        },
    };
    return table;
}

void TavrinDialog::readMainSkin()
{
    if (bindSkin (*this, skinManager.get(), skinTable()) == nullptr)
        return;
    showMixMode (session.isSerialMix());
    liveMode->setButtons (liveModeButton.get(), liveBypassButton.get());
    repaint();
}

void TavrinDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

// Select & Mix area -------------------------------------------------------------

void TavrinDialog::setSelectDialog (std::unique_ptr<SelectorPanel> panel, juce::Rectangle<int> bounds)
{
    widgets.selector = std::move (panel);
    if (widgets.selector != nullptr)
        selectMix.placeInContent (*widgets.selector, bounds);
}

void TavrinDialog::setMixDialog (std::unique_ptr<MixerPanel> panel, juce::Rectangle<int> bounds)
{
    widgets.mixer = std::move (panel);
    if (widgets.mixer != nullptr)
        selectMix.placeInContent (*widgets.mixer, bounds);
}

void TavrinDialog::setSaveExportDialog (std::unique_ptr<SaveExportPanel> panel, juce::Rectangle<int> bounds)
{
    widgets.saveExport = std::move (panel);
    if (widgets.saveExport == nullptr)
        return;
    widgets.saveExport->setBounds (bounds);
    addAndMakeVisible (*widgets.saveExport);
}

void TavrinDialog::layoutPanels()
{
    selectMix.placeIn (*this);
    juce::Component* const onTop[] = { selectorFrameTop.get(), selectorFrameBottom.get(), mixerFrameTop.get(), mixerFrameBottom.get(), mixModeLabel.get(), seriesButton.get(), parallelButton.get(), mixModeHelpButton.get(), removeAllButton.get() };
    for (auto* component : onTop)
        if (component != nullptr)
        {
            addAndMakeVisible (component);
            component->toFront (false);
        }
    if (auto* browserView = selectMixLink.getBrowserView())
    {
        addChildComponent (*browserView);
        browserView->toFront (false);
        browserView->setVisible (false);
    }
    selectMix.showViewButtons (true);
}

// Refresh ----------------------------------------------------------------------

void TavrinDialog::updateMixProgress()
{
    const bool mixSlotLoaded = session.hasMixSlotLoaded();
    // Only tried, never waited for: a long mix must not stall the interface.
    const bool busy = processing->isMixBusy();

    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
    {
        if (sessionRead.isDue (session.getRevision()))
        {
            refreshPanels();
            showMixMode (session.isSerialMix());
            if (widgets.selector != nullptr)
                widgets.selector->refreshFromSession (session);
        }
        if (widgets.saveExport != nullptr)
            widgets.saveExport->refresh (session);
    }
    if (titleRead.isDue (session.getRevision()))
        updateWindowTitle();

    // With no mix slot the bar belongs to whoever else shows progress on it.
    if (progressBar == nullptr || ! mixSlotLoaded)
        return;
    if (busy)
    {
        progressBar->setTextToDisplay (mixInProgressText);
        progressBar->progress = 1.0;
        progressBar->setVisible (true);
    }
    else
    {
        progressBar->setVisible (false);
    }
}

void TavrinDialog::updateWindowTitle()
{
    const auto name = session.getSessionName();
    if (name.isEmpty())
        return;

    const auto title = name + (session.hasUnsavedChanges() ? "*" : "");
    lookAndFeel->setTitleText (title);
    if (title == shownTitle)
        return;

    shownTitle = title;
    if (window != nullptr)
        window->showTitle (title);
}

void TavrinDialog::showMixMode (bool serial)
{
    if (seriesButton != nullptr)
    {
        seriesButton->setToggleState (serial ? 1 : 0);
        seriesButton->setEnabled (! serial);
    }
    if (parallelButton != nullptr)
    {
        parallelButton->setToggleState (serial ? 0 : 1);
        parallelButton->setEnabled (serial);
    }
}

// Events -----------------------------------------------------------------------

void TavrinDialog::buttonClicked (juce::Button* button)
{
    // Help answers are non-blocking boxes with the info icon and no title.
    const auto showHelp = [] (const juce::String& text)
    { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {}, text, "OK"); };

    if (button == liveModeHelpButton.get())
        showHelp (MainContentTexts::liveModeHelp);
    else if (button == mixModeHelpButton.get())
        showHelp (MainContentTexts::mixModeHelp);
    else if (button == aboutButton.get())
        AboutDialog box (skinManager.get());
    else if (button == lumaspanIcon.get())
        LumaspanDialog box (skinManager.get());
    else if (button == removeAllButton.get())
        slotEditor->removeAllIRs();
}

void TavrinDialog::mouseDown (const juce::MouseEvent& event)
{
    if (lumaspanLabel == nullptr || event.eventComponent != lumaspanLabel.get())
        return;
    // The box's modal loop runs after the press, not inside it.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<TavrinDialog> (this)]
                                     {
                                         if (self != nullptr)
                                             LumaspanDialog box (self->skinManager.get()); });
}

bool TavrinDialog::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    if (! key.isKeyCode (juce::KeyPress::tabKey) || modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;
    return moveKeyboardFocus (! modifiers.isShiftDown());
}

void TavrinDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* easySetup = toolPanels.getEasySetup(); easySetup != nullptr && source == easySetup)
    {
        if (const auto result = easySetup->getResult(); result == EasySetupPanel::resultCancelled || result == EasySetupPanel::resultAccepted)
            cabEasySetupFinished (result == EasySetupPanel::resultAccepted);
        return;
    }
    // A painted button's other events (its focus, a right click) choose nothing.
    if (auto* button = dynamic_cast<ZEBPaintedButton*> (source); button != nullptr && button->getEventCode() != ZEBEffectParam::clicked)
        return;
    if (source == liveModeButton.get())
    {
        if (liveModeButton->getToggleState() == 1)
            startLiveMode();
        else
            stopLiveMode();
    }
    else if (source == liveBypassButton.get())
        setLiveBypass();
    else if (source == widgets.mixerButton.get())
        showMixerView (true);
    else if (source == widgets.browserButton.get())
        showMixerView (false);
    else if (source == seriesButton.get() || source == parallelButton.get())
    {
        slotEditor->setSerialMix (source == seriesButton.get());
        showMixMode (session.isSerialMix());
    }
}
