/*
 * Builds the main window's content from a skin table, then keeps its buttons, progress bar and
 * window title in step with the program's objects. The constructor binds the skin, lays out the
 * panels and starts the ticker last, so updateMixProgress first runs on finished content. User
 * actions go the other way: the button callbacks hand each choice to the slot editor, the live
 * mode switch or the Select & Mix area, and what the buttons then show is read back from those
 * objects. A widget pointer stays null when no skin is loaded, which is why it is tested before
 * use.
 */
#include "app/content/TavrinDialog.h"

#include "app/boxes/AboutDialog.h"
#include "app/boxes/LumaspanDialog.h"
#include "app/content/MainContentTexts.h"
#include "app/content/ProgressBarSink.h"
#include "app/content/TavrinMenuBarModel.h"
#include "app/content/ToolPanelSet.h"
#include "app/look/TavrinLookAndFeel.h"
#include "ir/engine/MixOutput.h"
#include "ir/engine/TavrinSession.h"
#include "widgets/skin/SkinTable.h"

// The references are bound from the member parts, so parts must stay declared ahead of them in the
// class: members are initialised in declaration order.
TavrinDialog::TavrinDialog (const ContentParts& partsToUse)
    : parts (partsToUse),
      skinManager (parts.skin),
      selectMix (parts.selectMix),
      panels (parts.panels),
      session (parts.session)
{
    // An opaque component promises to paint each of its pixels, because nothing behind it is
    // drawn. paint keeps that promise by filling with black where the art leaves gaps.
    setOpaque (true);
    setSize (contentWidth, contentHeight);
    loadSkin();
    // Listening starts after the build. loadSkin sets the first button states itself, so no
    // notification is needed for them.
    selectMix.addListener (this);
    parts.liveMode.addListener (this);
}

TavrinDialog::~TavrinDialog()
{
    // The ticker's callback captures this and touches the panels and the bar, so it has to stop
    // before anything is taken apart.
    refreshTicker.reset();
    // The bar is a member and dies after this body. The progress object outlives that moment and
    // must let go of the bar first.
    parts.progress.showOn (nullptr);
    parts.liveMode.removeListener (this);
    parts.tools.leaveContent();
    selectMix.removeListener (this);
    menuBar.reset();
}

// Skin -------------------------------------------------------------------------

void TavrinDialog::loadSkin()
{
    // Without a loaded skin the widgets stay null, yet the layout, the menu bar and the refresh
    // are still made.
    if (skinManager.isLoaded())
    {
        bindSkin (*this, &skinManager, skinTable());
        // The buttons exist only once bindSkin has run, so their first states are set after it.
        showMixMode (session.isSerialMix());
        liveModeChanged();
        parts.tools.setContent (*this);
    }
    layoutPanels();
    createMenuBar();

    // Transactions show their progress on the window's bar.
    parts.progress.showOn (progressBar.get());
    // The refresh rides on the window's frames: an idle program wakes no more often for it.
    refreshTicker = std::make_unique<FrameTicker> (*this, refreshPeriodMs, [this]
                                                   { updateMixProgress(); });
}

void TavrinDialog::createMenuBar()
{
    auto& model = parts.menuBar;
    // The menus are brought up to date before the bar is built on the model and takes its bounds
    // from it.
    parts.refreshMenus();
    menuBar = std::make_unique<MainMenuBar> (&model);
    menuBar->setBounds (model.getMenuBarBounds());
    addAndMakeVisible (*menuBar);
}

// The table is built on the first call and shared by later ones, so its lambdas hold nothing of
// one dialog and receive it as d. A row with a member pointer fills that widget. A row with {} in
// its place has no member to fill and passes the skin element to its lambda.
const SkinTable<TavrinDialog>& TavrinDialog::skinTable()
{
    using D = TavrinDialog;
    using K = SkinKind;
    using O = SkinOption;
    // Each pair shows its current choice on and disabled, the other off and enabled.
    static const SkinTable<D> table {
        "MainSkin",
        {
            { "TavrinBackground", K::record, &D::background, nullptr, O::decodedAhead },
            { "progressBar", K::progressBar, &D::progressBar, nullptr, O::hidden },
            { "SelectorMixerViewport", K::record, {}, nullptr, [] (D& d, auto& s, auto& e)
              { d.selectMix.create (s.readViewportProperties (e)); } },
            { "SelectorBox", K::record, {}, nullptr, [] (D& d, auto&, auto& e)
              { d.placeSelectorBox (e); } },
            { "MixerBox", K::record, {}, nullptr, [] (D& d, auto&, auto& e)
              { d.placeMixerBox (e); } },
            { "BrowserBox", K::record, {}, nullptr, { O::decodedAhead, [] (D& d, auto&, auto& e)
                                                      { d.placeBrowserBox (e); } } },
            { "SaveExportBox", K::record, {}, nullptr, { O::decodedAhead, [] (D& d, auto&, auto& e)
                                                         { d.placeSaveExportBox (e); } } },
            { "IRCaptureBackground", K::record, {}, nullptr, [] (D& d, auto& s, auto& e)
              { d.parts.tools.setCaptureBackground (s.readImage (e, "icon")); } },
            { "TavrinAbout", K::button, &D::aboutButton },
            { "liveModeHelp", K::button, &D::liveModeHelpButton },
            { "mixModeHelp", K::button, &D::mixModeHelpButton },
            { "LumaspanIcon", K::button, &D::lumaspanIcon },
            { "XAll", K::button, &D::removeAllButton },
            { "SelectorFrameTop", K::decoration, &D::selectorFrameTop },
            { "SelectorFrameBottom", K::decoration, &D::selectorFrameBottom },
            { "MixerFrameTop", K::decoration, &D::mixerFrameTop },
            { "MixerFrameBottom", K::decoration, &D::mixerFrameBottom },
            { "liveModeButton", K::paintedButton, &D::liveModeButton },
            { "liveModeBypassButton", K::paintedButton, &D::liveBypassButton, nullptr, O::disabled },
            { "mixerButton", K::paintedButton, &D::mixerButton, nullptr, O::toggledOn | O::disabled },
            { "browserButton", K::paintedButton, &D::browserButton },
            { "seriesButton", K::paintedButton, &D::seriesButton },
            { "parallelButton", K::paintedButton, &D::parallelButton },
            { "mixModeLabel", K::squeezedLabel, &D::mixModeLabel, "Mode" },
            { "LumaspanLabel", K::squeezedLabel, &D::lumaspanLabel, MainContentTexts::lumaspanLegend, O::panelHearsMouse },
        },
    };
    return table;
}

void TavrinDialog::paint (juce::Graphics& g)
{
    const auto& art = background.image;
    // Opaque art over the whole content leaves none of the black to show.
    const bool artCovers = art.isValid() && ! art.hasAlphaChannel() && (art.getBounds() + background.position).contains (getLocalBounds());
    // Art with an alpha channel counts as not covering, even if its pixels are solid. For example,
    // solid art of 1026 x 648 at (0, 0) contains the bounds and skips the fill. At (10, 0) it
    // spans x from 10 to 1036, so columns 0 to 9 would stay unpainted without the black.
    if (! artCovers)
        g.fillAll (juce::Colours::black);
    if (art.isValid())
        g.drawImageAt (art, background.position.x, background.position.y);
}

// Select & Mix area -------------------------------------------------------------

void TavrinDialog::layoutPanels()
{
    // The viewport goes in first, so that the frames and mix-mode controls raised below end up
    // above it.
    selectMix.placeIn (*this);
    // Each entry is brought to the front in turn, so a later one lies over an earlier one where
    // they overlap.
    juce::Component* const onTop[] = { selectorFrameTop.get(), selectorFrameBottom.get(), mixerFrameTop.get(), mixerFrameBottom.get(), mixModeLabel.get(), seriesButton.get(), parallelButton.get(), mixModeHelpButton.get(), removeAllButton.get() };
    for (auto* component : onTop)
        if (component != nullptr)
        {
            addAndMakeVisible (component);
            // Passing false raises the widget without giving it the keyboard focus.
            component->toFront (false);
        }
    auto& browserView = parts.tools.getBrowser().getComponent();
    addChildComponent (browserView);
    // The browser is raised last and so covers the frames and mix-mode controls when it is shown.
    browserView.toFront (false);
    // addChildComponent leaves a component's visibility as it finds it, so the view is hidden
    // explicitly.
    browserView.setVisible (false);
    viewChanged();
}

void TavrinDialog::viewChanged()
{
    const bool mixerView = selectMix.isMixerViewShown();
    if (mixerButton != nullptr)
    {
        mixerButton->setToggleState (mixerView ? 1 : 0);
        mixerButton->setEnabled (! mixerView);
    }
    if (browserButton != nullptr)
    {
        browserButton->setToggleState (mixerView ? 0 : 1);
        // With the mixer shown and no browser view, both buttons are disabled: there is nothing to
        // switch to.
        browserButton->setEnabled (mixerView && selectMix.hasBrowserView());
    }
}

// Live mode --------------------------------------------------------------------

void TavrinDialog::liveModeChanged()
{
    // The state comes from the switch and not from the button, so the display is right whoever
    // changed live mode.
    const bool on = parts.liveMode.isOn();
    if (liveModeButton != nullptr)
        liveModeButton->setToggleState (on ? 1 : 0);
    if (liveBypassButton != nullptr)
    {
        liveBypassButton->setEnabled (on);
        liveBypassButton->setToggleState (parts.liveMode.isBypassed() ? 1 : 0);
    }
}

// Refresh ----------------------------------------------------------------------

void TavrinDialog::updateMixProgress()
{
    const bool mixSlotLoaded = session.hasMixSlotLoaded();
    // Only tried, never waited for: a long mix must not stall the interface.
    const bool busy = parts.mix.isMixBusy();

    // While a modal box is open the panels are left alone. The gate is not asked either, so a new
    // revision waits for a later tick.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
    {
        if (sessionRead.isDue (session.getRevision()))
        {
            panels.mixer.refreshFromSession (&session);
            showMixMode (session.isSerialMix());
            panels.selector.refreshFromSession (session);
        }
        // This panel is refreshed on each tick without a modal box, whether or not the session's
        // revision has moved.
        panels.saveExport.refresh (session);
    }
    // The title has its own gate because it is also updated under a modal box. Sharing sessionRead
    // would let one reader use up a revision the other still needs.
    if (titleRead.isDue (session.getRevision()))
        updateWindowTitle();

    // With no mix slot the bar belongs to whoever else shows progress on it.
    if (progressBar == nullptr || ! mixSlotLoaded)
        return;
    if (busy)
    {
        progressBar->setTextToDisplay (mixInProgressText);
        // The value is fixed: no measure of how far the mix has got is read here.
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
    // A session without a name leaves the current title standing.
    if (name.isEmpty())
        return;

    // A session named "Room" shows as "Room*" while it has unsaved changes.
    const auto title = name + (session.hasUnsavedChanges() ? "*" : "");
    parts.lookAndFeel.setTitleText (title);
    auto* window = findParentComponentOfClass<juce::DocumentWindow>();
    // Without a window shownTitle is left alone, so the title still counts as new when
    // parentHierarchyChanged or a later refresh finds one.
    if (title == shownTitle || window == nullptr)
        return;

    shownTitle = title;
    window->setName (title);
}

void TavrinDialog::showMixMode (bool serial)
{
    const auto hasFocus = [] (const std::unique_ptr<ZEBPaintedButton>& button)
    { return button != nullptr && button->hasKeyboardFocus (true); };
    // The focus has to be read before the buttons are enabled or disabled, since disabling the
    // focused one takes the focus from it.
    const auto pairHadFocus = hasFocus (seriesButton) || hasFocus (parallelButton);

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

    // The chosen mode's button is dimmed and gives the focus away: a user
    // choosing by keys keeps it on the pair, on the mode not chosen.
    auto& other = serial ? parallelButton : seriesButton;
    // By now the other button is enabled and can take the focus. If series is chosen by key,
    // series is dimmed and the focus lands on parallel. When the focus was elsewhere, as on a
    // refresh from the session, it is not pulled here.
    if (pairHadFocus && other != nullptr && ! hasFocus (other))
        other->grabKeyboardFocus();
}

// Events -----------------------------------------------------------------------

void TavrinDialog::buttonClicked (juce::Button* button)
{
    // Help answers are non-blocking boxes with the info icon and no title.
    const auto showHelp = [] (const juce::String& text)
    { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {}, text, "OK"); };

    // A widget the skin did not make is null here and so matches no clicked button.
    if (button == liveModeHelpButton.get())
        showHelp (MainContentTexts::liveModeHelp);
    else if (button == mixModeHelpButton.get())
        showHelp (MainContentTexts::mixModeHelp);
    else if (button == aboutButton.get())
        AboutDialog::show (&skinManager);
    else if (button == lumaspanIcon.get())
        LumaspanDialog::show (&skinManager);
    else if (button == removeAllButton.get())
        parts.slotEditor.removeAllIRs();
}

void TavrinDialog::mouseDown (const juce::MouseEvent& event)
{
    // The content also receives clicks on itself, so the event's component decides whether the
    // label was hit.
    if (lumaspanLabel != nullptr && event.eventComponent == lumaspanLabel.get())
        LumaspanDialog::show (&skinManager);
}

bool TavrinDialog::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    // isKeyCode ignores modifiers, so Shift+Tab passes this test and goes backwards below. Tab
    // with Ctrl or Alt is left unhandled for others to use.
    if (! key.isKeyCode (juce::KeyPress::tabKey) || modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;
    return moveKeyboardFocus (! modifiers.isShiftDown());
}

void TavrinDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A painted button's other events (its focus, a right click) choose nothing.
    if (auto* button = dynamic_cast<ZEBPaintedButton*> (source); button != nullptr && button->getEventCode() != ZEBEffectParam::clicked)
        return;
    auto& liveMode = parts.liveMode;
    if (source == liveModeButton.get())
    {
        // The button's own state is taken as the user's wish: 1 starts live mode, anything else
        // stops it.
        if (liveModeButton->getToggleState() == 1)
            liveMode.start();
        else
            liveMode.stop();
    }
    else if (source == liveBypassButton.get())
        liveMode.setBypass (liveBypassButton->getToggleState() == 1);
    else if (source == mixerButton.get())
        selectMix.showMixerView (true);
    else if (source == browserButton.get())
        selectMix.showMixerView (false);
    else if (source == seriesButton.get() || source == parallelButton.get())
    {
        parts.slotEditor.setSerialMix (source == seriesButton.get());
        // The mode is read back from the session instead of assumed, and the pair is updated now
        // rather than on the next tick.
        showMixMode (session.isSerialMix());
    }
}
