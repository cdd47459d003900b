#pragma once

#include "app/content/LiveModeSwitch.h"
#include "app/content/MainMenuBar.h"
#include "app/content/ProgramParts.h"
#include "app/content/SelectMixPanelSet.h"
#include "app/ground/FrameTicker.h"
#include "app/ground/SessionRefreshGate.h"
#include "widgets/ClickFocus.h"
#include "widgets/ReadingFocusOrder.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBProgressBar.h"
#include "widgets/skin/SkinTable.h"

/** The main window's content, of a fixed size: a view of the program, made
    with the parts the program hands it, that shows the widgets the skin's
    "MainSkin" section names, the program's Select & Mix panels placed where
    the skin says, the tools' hidden panels and the menu bar. Its view
    buttons follow the Select & Mix area's view, its live mode buttons the
    live mode switch. What it hands the program's objects (its progress bar,
    itself as the tools' parent) it takes back when it goes. Every 100 ms it refreshes from the
    session: the panels, the window title and, while the mix engine is busy,
    "IR Mix in progress...".

    Message thread only. */
class TavrinDialog : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public juce::DragAndDropContainer,
                     private SelectMixArea::Listener,
                     private LiveModeSwitch::Listener
{
public:
    static constexpr int contentWidth = 1026;
    static constexpr int contentHeight = 648;
    static constexpr int refreshPeriodMs = 100;
    static constexpr const char* mixInProgressText = "IR Mix in progress...";

    /** Builds the widgets from the program's skin and starts the refresh. */
    explicit TavrinDialog (const ContentParts& parts);
    ~TavrinDialog() override;

    /** The 100 ms refresh. */
    void updateMixProgress();

    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    /** The window that holds the content shows the session's name from the start. */
    void parentHierarchyChanged() override { updateWindowTitle(); }

    /** No panel hands the focus to a control of its own choosing; Tab reads the controls in order. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override { return focusOrder.createTraverser(); }
    /** Tab and Shift+Tab, also with nothing focused inside: the next control in reading order. */
    bool moveKeyboardFocus (bool forwards) { return focusOrder.move (forwards); }
    bool keyPressed (const juce::KeyPress& key) override;

    /** The widgets and panels the skin's "MainSkin" section makes. */
    static const SkinTable<TavrinDialog>& skinTable();

private:
    void loadSkin();
    void createMenuBar();
    void showMixMode (bool serial);
    void updateWindowTitle();
    /** The shown view's button is on and disabled; the browser's stays off while there is no browser. */
    void viewChanged() override;
    /** The live mode button shows whether live mode is on; the bypass button is offered while it is. */
    void liveModeChanged() override;

    // The Select & Mix panels placed and the skin boxes of the tools, each in one place; TavrinDialogPanels.cpp.
    /** The selector or the mixer in the viewport's content at its skin rectangle, with its widgets built from the skin. */
    void placeSelectorBox (const juce::XmlElement& widget);
    void placeMixerBox (const juce::XmlElement& widget);
    void placeBrowserBox (const juce::XmlElement& widget);
    /** The save-and-export panel on this component, on the skin's background. */
    void placeSaveExportBox (const juce::XmlElement& widget);
    /** Places the viewport, its content, the frames and the mix-mode controls. */
    void layoutPanels();

    ContentParts parts;
    SkinManager& skinManager;
    SelectMixArea& selectMix;
    SelectMixPanelSet& panels;
    const TavrinSession& session;

    std::unique_ptr<MainMenuBar> menuBar;
    PlacedSkinImage background;
    std::unique_ptr<ZEBProgressBar> progressBar;
    std::unique_ptr<ZEBDrawableButton> aboutButton, liveModeHelpButton, mixModeHelpButton, lumaspanIcon, removeAllButton;
    std::unique_ptr<ZEBDrawableButton> selectorFrameTop, selectorFrameBottom, mixerFrameTop, mixerFrameBottom;
    std::unique_ptr<ZEBPaintedButton> liveModeButton, liveBypassButton, seriesButton, parallelButton, mixerButton, browserButton;
    std::unique_ptr<ZEBLabelComponent> mixModeLabel, lumaspanLabel;
    juce::String shownTitle;

    // The 100 ms refresh; made once the content is built.
    std::unique_ptr<FrameTicker> refreshTicker;
    SessionRefreshGate sessionRead, titleRead;

    ClickFocus clickFocus { *this };
    ReadingFocusOrder focusOrder { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinDialog)
};
