#pragma once

#include "app/contracts/ToolPanels.h"
#include "device/protocol/DeviceRecords.h"
#include "device/transactions/UnitRequests.h"
#include "tools/capture/CabSlotChooser.h"
#include "tools/capture/IRMetaDataDlg.h"
#include "tools/capture/NameGeneratorState.h"
#include "widgets/skin/SkinTable.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <vector>

class ZEBDrawableButton;
class ZEBGraphComponent;
class ZEBLabelComponent;
class ZEBOverlay;
class ZEBPaintedButton;

/**
    The IR capture panel: one page that walks the user through recording a
    cabinet IR with the connected unit. Choose the unit, the capture format
    and the method, name the IR, TEST and CAPTURE, then write the result to
    one of the unit's user cabs or save it as a .syx and an .ir file.

    The main window's 10 ms device tick calls updateConnectedDevice, which
    makes every widget follow the link, the identified unit, the panel's
    running transactions and its flags. The panel starts its transactions on
    the transaction engine it is made with and learns of their end from the engine's
    change messages and from the same refresh: it reads each started
    transaction's result, since coalesced messages may carry a later event.

    Message thread only.
*/
class IRCaptureDialog : public CapturePanel,
                        public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeListener,
                        private CommEventListener,
                        public juce::Label::Listener
{
public:
    static constexpr const char* sectionName = "IRCaptureSkin";
    static constexpr const char* overlayText = "IR Capture in progress...";
    static constexpr const char* connectToText = "    Connect to...";
    static constexpr const char* noDeviceText = "No device connected.";
    static constexpr const char* chooseModeText = "    Select an IR capture mode";
    static constexpr const char* chooseMethodText = "    Select an IR capture method";
    static constexpr const char* enterNameText = "Enter a NAME for the captured IR";
    static constexpr const char* notSavedText = "NOT SAVED";
    static constexpr const char* emptyNameText = "You must enter a name for the captured IR.";
    static constexpr const char* lostLinkText = "Tavrin 3 lost communication with the Vortan II during the IR capture.";
    static constexpr const char* processingErrorText = "An error was encountered while processing the IR data.";
    static constexpr const char* syxWriteErrorText = "An error was encountered while saving the .syx file to disk. Please try re-saving the file.";
    static constexpr const char* irWriteErrorText = "An error was encountered while saving the .ir file to disk. Please try re-saving the file.";
    static constexpr const char* fileSavedText = "File saved!";
    static constexpr const char* irSavedText = "IR Saved!";

    /** The unit keeps a name of 31 characters. */
    static constexpr int maxNameLength = 31;
    static constexpr int capturedSamples = 8192;
    static constexpr int plotPoints = 500;

    // The format and method menus' item ids and the bytes the unit takes.
    static constexpr int modeStandard = 1;
    static constexpr int modeLumaspan = 2;
    static constexpr int methodMicOnly = 1;
    static constexpr int methodMicAndDI = 2;
    static constexpr juce::uint8 modeByteLumaspan = 0;
    static constexpr juce::uint8 modeByteStandard = 1;
    static constexpr juce::uint8 methodByteMicOnly = 0;
    static constexpr juce::uint8 methodByteMicAndDI = 0x10;

    IRCaptureDialog (const CaptureParts& parts, CaptureHost& host, const juce::Image& background);
    ~IRCaptureDialog() override;

    /** The widgets the skin's capture section makes. */
    static const SkinTable<IRCaptureDialog>& skinTable();

    // CapturePanel
    juce::Component& getComponent() override { return *this; }
    void updateConnectedDevice() override;
    juce::Label* getDeviceLabel() override;

    /** The help text of a question button, by its widget name; empty for another. */
    static juce::String helpTextFor (const juce::String& buttonName);

    /** Whether the unit takes captures with a DI box beside the microphone. */
    static bool supportsMicAndDI (int model, int firmwareMajor);

    /** What a choice in the format or the method menu does: shows it and
        sends both to the unit. Another id changes nothing. */
    void chooseCaptureMode (int itemId);
    void chooseCaptureMethod (int itemId);

    void startCapture();
    void startSaveToFile();
    void saveToUserCab();
    void openNameGenerator();

    int getCaptureMode() const noexcept { return captureMode; }
    int getCaptureMethod() const noexcept { return captureMethod; }
    const juce::String& getPendingFileName() const noexcept { return pendingFileName; }
    /** The user-cab chooser and the name generator, each made when first
        needed, so that their text boxes, whose timers wake an idle program,
        do not exist from the start. */
    CabSlotChooser& getCabSlotChooser();
    IRMetaDataDlg& getNameGenerator();
    ZEBGraphComponent* getPlot() const noexcept { return plot.get(); }
    /** The points the plot was last given: the capture's first plotPoints samples. */
    const std::array<float, plotPoints>& getPlottedPoints() const noexcept { return plotSamples; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parentHierarchyChanged() override;

private:
    void commEventOccurred (CommEvent) override { collectEndedTransactions(); }

    // The control refresh.
    struct ControlStates
    {
        bool device = false, mode = false, method = false, methodQuestion = false;
        bool name = false, capture = false, keep = false;
    };
    void followConnectedDevice();
    bool isBusy() const;
    void refreshControls();
    void readyStates (const DeviceInfo& info, ControlStates& states);
    void applyStates (const ControlStates& states);
    void enableButton (ZEBDrawableButton* button, bool enable);
    void enableLabel (juce::Component* label, bool enable);
    void makeNameEditable (bool editable);

    // Menus.
    void showModeMenu();
    void showMethodMenu();
    void sendModeAndMethod();

    void showHelp (const juce::String& buttonName);
    void showBubble (juce::Component& target, const juce::String& text);

    // What the started transactions bring back; IRCaptureDialogRun.cpp.
    enum class Waiting
    {
        capture,
        cabDump,
        userCabWrite
    };
    bool startCaptureCommand (int command, Waiting waitFor, juce::uint16 slotCode);
    void collectEndedTransactions();
    void transactionEnded (Waiting which, bool done, bool linkLost);
    void captureEnded (bool done, bool linkLost);
    void processCapturedIR();
    void saveCaptureToFiles();
    void writeChosen (const juce::File& chosen, juce::uint8 model, const juce::MemoryBlock& image);
    void writeCaptureFiles (const juce::File& target, juce::uint8 model, const juce::MemoryBlock& image);
    void writeToUserCab (int model, int slot);
    void nameGeneratorEnded();
    void applyGeneratedNames();

    CaptureHost& host;
    CommCommandSink& commands;
    AppPreferences& preferences;
    UnitRequests& unit;
    CaptureRequests& capture;
    const SkinManager& skinManager;

    juce::Image background;
    PlacedSkinImage diagramMethod1, diagramMethod2;

    int captureMode = 0;
    int captureMethod = 0;
    bool captureRunning = false;
    bool captureAvailable = false;
    bool captureInvalid = false;
    bool nameValid = false;
    juce::File saveFolder;
    std::vector<Waiting> waiting;

    juce::String captureName, pendingFileName;
    std::vector<double> capturedIR = std::vector<double> ((size_t) capturedSamples, 0.0);
    std::array<float, plotPoints> plotSamples {};

    juce::BubbleMessageComponent bubble;
    BubbleSkinProperties bubbleStyle;

    std::unique_ptr<ZEBOverlay> overlay;
    std::unique_ptr<ZEBLabelComponent> infoLabel1, infoLabel2, infoLabel3, guideLink, deviceLabel, statusLabel;
    std::unique_ptr<ZEBLabelComponent> modeLabel, methodLabel, nameField, unsavedLabel, plotLabel;
    std::unique_ptr<ZEBDrawableButton> deviceSelect, deviceQuestion, modeSelect, modeQuestion, methodSelect, methodQuestion;
    std::unique_ptr<ZEBDrawableButton> nameQuestion, testButton, testQuestion, captureButton, captureQuestion;
    std::unique_ptr<ZEBDrawableButton> sendButton, sendQuestion, saveButton, saveQuestion, diagramQuestion, plotQuestion;
    std::unique_ptr<ZEBPaintedButton> generatorButton;
    std::unique_ptr<ZEBGraphComponent> plot;
    juce::PopupMenu captureModeMenu, captureMethodMenu;
    std::unique_ptr<CabSlotChooser> cabSlotChooser;
    std::unique_ptr<IRMetaDataDlg> nameGenerator;
    NameGeneratorState generatorState;

    JUCE_DECLARE_NON_COPYABLE (IRCaptureDialog)
};
