#pragma once

#include "app/contracts/ToolPanels.h"
#include "tools/batch/BatchRun.h"
#include "tools/batch/BatchToolSettings.h"
#include "widgets/skin/SkinTable.h"

#include <optional>

/** The dialog every batch tool shows: built from the tool's skin section, it
    takes the folders by chooser or drop, the output format from its popup and
    the processing mode from its toggles, starts one worker per run, polls it
    every 500 ms and shows the count at the end.

    Message thread only. Each run (a worker and its report, BatchRun) first
    searches the source on its own thread, so a huge tree never stops the
    window; Cancel stops it there too. A run is stopped, never killed:
    closing the window and deleting the dialog wait for it only so long, and
    a run still in its file then finishes it on its own. */
class BatchToolDialog : public juce::Component,
                        public ToolPanel,
                        public juce::Button::Listener,
                        private juce::Timer,
                        public juce::FileDragAndDropTarget
{
public:
    BatchToolDialog (const ToolBasics& basics, const BatchToolSettings& settings);
    ~BatchToolDialog() override;

    juce::Component& getComponent() override { return *this; }
    void resetProgress() override;
    void stopWorker (int timeoutMs) override;

    // What the user does, reachable by tests as by the widgets.
    void setSourceFolder (const juce::File& folder);
    void setDestFolder (const juce::File& folder);
    void setReference (const juce::File& file);
    void setOutputFormat (OutputFormat format);
    void startConversion();
    void cancel();
    bool isConverting() const;

    ProcessingMode getProcessingMode() const;
    double getProgress() const noexcept { return progress.value; }
    /** The part made from the skin element of that name, as a test finds it. */
    juce::Component* findWidget (const juce::String& name) const;
    juce::Rectangle<int> getSourceDropArea() const;
    juce::Rectangle<int> getDestDropArea() const;

    void paint (juce::Graphics&) override {}
    void mouseDown (const juce::MouseEvent& event) override;

    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The popup's items: "Lumaspan" above "Standard". */
    juce::PopupMenu makeFormatMenu() const;

    /** The parts a tool's section makes: those of the inputs it has. */
    static SkinTable<BatchToolDialog> skinTable (const BatchToolSettings& settings);

    static constexpr int pollIntervalMs = 500;

    /** How long a dialog that goes (the program quits) waits for its run to
        end; a file takes milliseconds, and one in work longer is left to
        finish on its own. */
    static constexpr int quitWaitMs = 1000;

protected:
    /** Adds what the tool takes from the program at Start (the unit, the
        application's format). */
    virtual void completeJob (BatchJob&) {}

    AppPreferences& preferences;
    const SkinManager& skin;
    const BatchToolSettings& settings;

private:
    void loadSkin();
    /** Shows the folders, the reference and the format the settings kept
        from an earlier session. */
    void showRememberedChoices();
    /** Empties the count line and the bar. */
    void clearRunEnd();
    /** Where the bar stands at a run's end: the share of the files it
        converted, so a run that converted nothing leaves it empty. */
    static double finalProgress (const BatchOutcome& outcome);
    void updateButtons (bool busy);
    void keepTogglesExclusive (juce::Button& clicked);
    void chooseOutputFormat();
    void chooseFolder (bool source);
    void chooseReference();
    void dropOnStrip (const juce::File& item, int x, int y);
    void dropByPosition (const juce::File& item, int x, int y);
    void showDropMessage (const juce::String& message);
    juce::String& folderSetting (BatchToolSettings::FolderSetting setting);
    /** A folder or file chosen by chooser or drop: kept in the setting (its
        folder), shown in the box, and marked chosen. */
    void keepChoice (BatchToolSettings::FolderSetting setting, const juce::File& folderToKeep, const juce::File& chosen, juce::TextEditor* box, juce::File& choice, bool& wasChosen);
    /** Sets the run's progress and draws the bar at once, polling or not. */
    void showProgress (double value);

    /** The bar follows the run's progress only while a run is on. */
    void setBarPolling (bool shouldPoll);
    /** Asks once for a run what to do with the files already in the destination. */
    void askAboutExistingFiles (int count, std::function<void (ExistingFilesChoice)> answer);
    /** The count and one box at a run's end for all it has to say beyond
        it; the count alone for a run its window closed on. */
    void showRunEnd();
    void showCount (const juce::String& text);

    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    // The parts the skin makes; one the section lacks stays null.
    std::unique_ptr<ZEBLabelComponent> descriptionLabel, formatLabel, sourceLabel, destLabel, referenceLabel, countLabel;
    std::unique_ptr<ZEBDrawableButton> formatButton, sourceBrowse, destBrowse, referenceBrowse, startButton, cancelButton, questionButton;
    std::unique_ptr<juce::TextEditor> sourceBox, destBox, referenceBox;
    std::unique_ptr<juce::ToggleButton> minPhaseToggle, autoTrimToggle;
    TaskProgress progress;

    juce::File sourceFolder, destFolder, referenceFile;
    bool sourceChosen = false, destChosen = false, referenceChosen = false;
    std::optional<OutputFormat> outputFormat;
    std::unique_ptr<BatchRun> run;
    /** The run's window closed while it ran: its end shows no box. */
    bool windowClosedMidRun = false;
    /** The count line of such a run stays for the tool's next opening. */
    bool keepEndForReopen = false;

    JUCE_DECLARE_NON_COPYABLE (BatchToolDialog)
};
