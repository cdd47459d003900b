#pragma once

#include "app/content/MainMenuBar.h"
#include "app/content/ProgramParts.h"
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
    "MainSkin" section names, the Select & Mix panels it makes from the skin
    into the program's area, the tools' hidden panels and the menu bar. What
    it hands the program's objects (its progress bar, its live mode buttons,
    itself as the tools' parent) it takes back when it goes. Every 100 ms it refreshes from the session: the
    panels, the window title and, while the mix engine is busy, "IR Mix in
    progress...".

    Message thread only. */
class TavrinDialog : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public juce::DragAndDropContainer
{
public:
    static constexpr int contentWidth = 1026;
    static constexpr int contentHeight = 648;
    static constexpr int refreshPeriodMs = 100;
    static constexpr const char* mixInProgressText = "IR Mix in progress...";

    /** Builds the widgets from the program's skin and starts the refresh. */
    explicit TavrinDialog (const ContentParts& parts);
    ~TavrinDialog() override;

    // Panels of the Select & Mix area ----------------------------------------------

    /** Puts a panel in place at its skin rectangle: the selector and the mixer
        inside the viewport's content (a panel that comes before the viewport is
        kept but not placed), the save-and-export panel visible on this
        component. */
    void setSelectDialog (std::unique_ptr<SelectorPanel> panel, juce::Rectangle<int> bounds);
    void setMixDialog (std::unique_ptr<MixerPanel> panel, juce::Rectangle<int> bounds);
    void setSaveExportDialog (std::unique_ptr<SaveExportPanel> panel, juce::Rectangle<int> bounds);

    /** Places the viewport, its content, the frames and the mix-mode controls. */
    void layoutPanels();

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

    // The Select & Mix panels and the skin boxes of the tools, each made in one place; TavrinDialogPanels.cpp.
    void createSelectorBox (const juce::XmlElement& widget);
    void createMixerBox (const juce::XmlElement& widget);
    void createBrowserBox (const juce::XmlElement& widget);
    void createSaveExportBox (const juce::XmlElement& widget);
    /** Each panel reads its own skin section, once they all exist. */
    void loadPanelSkins();
    /** The capture panel shows the unit and the link in the connection flow's labels. */
    void adoptCaptureLabels();

    ContentParts parts;
    SkinManager& skinManager;
    SelectMixArea& selectMix;
    SelectMixWidgets& widgets;
    const TavrinSession& session;

    std::unique_ptr<MainMenuBar> menuBar;
    PlacedSkinImage background;
    std::unique_ptr<ZEBProgressBar> progressBar;
    std::unique_ptr<ZEBDrawableButton> aboutButton, liveModeHelpButton, mixModeHelpButton, lumaspanIcon, removeAllButton;
    std::unique_ptr<ZEBDrawableButton> selectorFrameTop, selectorFrameBottom, mixerFrameTop, mixerFrameBottom;
    std::unique_ptr<ZEBPaintedButton> liveModeButton, liveBypassButton, seriesButton, parallelButton;
    std::unique_ptr<ZEBLabelComponent> mixModeLabel, lumaspanLabel;
    juce::String shownTitle;

    // The 100 ms refresh; made once the content is built.
    std::unique_ptr<FrameTicker> refreshTicker;
    SessionRefreshGate sessionRead, titleRead;

    ClickFocus clickFocus { *this };
    ReadingFocusOrder focusOrder { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinDialog)
};
