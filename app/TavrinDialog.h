#pragma once

#include "app/AppPreferences.h"
#include "app/SessionDocument.h"
#include "app/TavrinLookAndFeel.h"
#include "device/transactions/TavrinCommunicator.h"
#include "ir/engine/MixerOwner.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"
#include "widgets/SkinManager.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBProgressBar.h"

class CabinetAudioProcessor;

/** The main window's content, 1026 x 648: the owner of every long-lived object
    of the program (preferences, mix engine, skin manager, look-and-feel,
    session) and of the widgets the skin's "MainSkin" section names. Every
    100 ms it refreshes from the session: the window title and, while the mix
    engine is busy, "IR Mix in progress...". The settings file is written when
    it is destroyed.

    The objects are created in the order the others rely on (preferences before
    the session reads them, the engine before anything drives it) and deleted
    with the engine's thread stopped before the session it reads goes away.

    Message thread only; the mix engine's thread reaches the session and the
    preferences through the owner interface. */
class TavrinDialog : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public juce::DragAndDropContainer,
                     public juce::ChangeBroadcaster,
                     public juce::MultiTimer,
                     public MixerOwner
{
public:
    static constexpr int contentWidth = 1026;
    static constexpr int contentHeight = 648;
    static constexpr int refreshTimerId = 3;
    static constexpr int refreshPeriodMs = 100;
    static constexpr const char* mixInProgressText = "IR Mix in progress...";

    /** How confirmations near a button are shown. */
    struct BubbleStyle
    {
        juce::Font font { 12.0f };
        juce::Colour textColour { juce::Colours::black };
        juce::Colour backgroundColour { juce::Colours::white };
        int popTimeMs = 2000;
    };

    TavrinDialog();
    ~TavrinDialog() override;

    /** Builds the widgets from the loaded skin and starts the refresh. */
    void loadSkin();

    /** Starts the mix engine, which feeds the live processor. */
    void startProcessing (CabinetAudioProcessor* processor);

    AppPreferences* getPreferences() { return preferences.get(); }
    TavrinProcessing* getProcessing() { return processing.get(); }
    TavrinCommunicator* getCommunicator() { return communicator.get(); }
    SkinManager* getSkinManager() { return skinManager.get(); }
    TavrinLookAndFeel* getLookAndFeel() { return lookAndFeel.get(); }
    juce::ApplicationCommandManager* getCommandManager() { return commandManager.get(); }
    ZEBProgressBar* getProgressBar() { return progressBar.get(); }
    SessionDocument* getSessionDocument() { return sessionDocument.get(); }
    ZEBPaintedButton* getSeriesButton() { return seriesButton.get(); }
    ZEBPaintedButton* getParallelButton() { return parallelButton.get(); }
    ZEBLabelComponent* getLumaspanLabel() { return lumaspanLabel.get(); }
    const BubbleStyle& getBubbleStyle() const { return bubbleStyle; }

    bool savePreferences();
    void loadPreferences();

    /** The 100 ms refresh. */
    void updateMixProgress();
    void updateWindowTitle();

    static juce::String liveModeHelpText();
    static juce::String mixModeHelpText();
    /** "indicates Lumaspan" followed by the symbol face's Lumaspan mark. */
    static juce::String lumaspanLabelText();

    // MixerOwner
    TavrinSession* getSession() override { return session.get(); }
    ProcessingMode getDefaultProcessingMode() override;
    OutputFormat getOutputFormat() override;
    juce::String getLastSessionFolder() override;
    void getDeviceRecords (DeviceInfo& device, SystemInfo& system) override;

    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback (int timerId) override;

private:
    void readMainSkin (const juce::XmlElement& section);
    bool readButton (const juce::String& name, const juce::XmlElement& widget);
    bool readLabel (const juce::String& name, const juce::XmlElement& widget);
    void showMixMode (bool serial);
    void handleQuitEvent (int event);
    void readProgressBar (const juce::XmlElement& widget);
    void readBubbleStyle (const juce::XmlElement& widget);

    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<AppPreferences> preferences;
    std::unique_ptr<TavrinProcessing> processing;
    std::unique_ptr<TavrinCommunicator> communicator;
    std::unique_ptr<SkinManager> skinManager;
    std::unique_ptr<TavrinLookAndFeel> lookAndFeel;
    std::unique_ptr<TavrinSession> session;
    std::unique_ptr<SessionDocument> sessionDocument;

    juce::BubbleMessageComponent bubble;
    BubbleStyle bubbleStyle;
    juce::Image background;
    std::unique_ptr<ZEBProgressBar> progressBar;
    std::unique_ptr<ZEBDrawableButton> aboutButton, liveModeHelpButton, mixModeHelpButton, lumaspanIcon, removeAllButton;
    std::unique_ptr<ZEBDrawableButton> selectorFrameTop, selectorFrameBottom, mixerFrameTop, mixerFrameBottom;
    std::unique_ptr<ZEBPaintedButton> liveModeButton, liveBypassButton, mixerButton, browserButton, seriesButton, parallelButton;
    std::unique_ptr<ZEBLabelComponent> mixModeLabel, lumaspanLabel;
    juce::String shownTitle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinDialog)
};
