#include "tools/batch/BatchToolDialog.h"

#include "app/boxes/AlertBoxes.h"
#include "app/ground/AppPreferences.h"
#include "base/ThreadCheck.h"
#include "tools/batch/BatchEndBox.h"
#include "tools/batch/BatchRunSummary.h"
#include "widgets/AnyCasePatterns.h"
#include "widgets/TaskProgressBar.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinnedControls.h"

namespace
{
constexpr const char* formatPrompt = "    Select an IR format";
constexpr const char* formatFirstMessage = "Please select an output format before selecting source and destination folders.";
constexpr const char* settingsFormatMessage = "An output format must be specified. Choose a format from Settings->Output Format.";
constexpr const char* oneFolderMessage = "Please drop only one folder.";
constexpr const char* folderNotFileMessage = "Please select a folder instead of a file.";
constexpr const char* fileMessage = "Please select a file.";

juce::String searchingText (int filesFound)
{
    return "Searching the source folder: " + juce::String (filesFound) + " files found so far.";
}

// Drop strips run along the browse rows, from the buttons to the boxes' ends.
constexpr int dropStripX = 15;
constexpr int dropStripWidth = 700;
constexpr int dropStripHeight = 20;

std::unique_ptr<juce::Component> readToggle (const SkinManager& skin, const juce::XmlElement& element, juce::Button::Listener& listener)
{
    // A layout without a caption colour takes the look's.
    auto toggle = makeSkinnedToggle (skin.readToggleProperties (element), juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ToggleButton::textColourId));
    toggle->addListener (&listener);
    return toggle;
}

std::unique_ptr<juce::Component> readTextBox (const SkinManager& skin, const juce::XmlElement& element)
{
    auto box = makeSkinnedTextBox (skin.readTextBoxProperties (element));
    box->setReadOnly (true);
    // It only shows the chosen path.
    box->setEnabled (false);
    return box;
}

std::unique_ptr<juce::Component> readProgressBar (const SkinManager& skin, const juce::XmlElement& element, double& progress)
{
    const auto look = skin.readProgressBarProperties (&element);
    auto bar = std::make_unique<TaskProgressBar> (progress);
    bar->setColour (juce::ProgressBar::foregroundColourId, look.foregroundColour);
    bar->setColour (juce::ProgressBar::backgroundColourId, look.backgroundColour);
    bar->setBounds (look.bounds);
    return bar;
}

bool isLabel (const juce::String& name, const BatchToolSettings& settings)
{
    return name == "descriptionLabel" || name == "IRFormatSelectLabel" || name == "sourceLabel" || name == "destLabel" || name == "refIfLabel" || name == settings.countLabel;
}

bool isDrawableButton (const juce::String& name, const BatchToolSettings& settings)
{
    return name == "IRFormatSelect" || name == "sourceBrowse" || name == "destBrowse" || name == "refIfBrowse" || name == settings.startButton || name == "cancel" || name == "question";
}

// Widgets of inputs the tool does not have are not built, though its
// section may hold them.
bool belongsToTool (const juce::String& name, const BatchToolSettings& settings)
{
    if (name.startsWith ("IRFormatSelect"))
        return settings.hasFormatPopup;
    if (name.startsWith ("dest"))
        return settings.destSetting != nullptr;
    if (name.startsWith ("refIf"))
        return settings.referenceSetting != nullptr;
    return true;
}
} // namespace

BatchToolDialog::BatchToolDialog (ToolHost& toolHost, const BatchToolSettings& toolSettings)
    : host (toolHost), settings (toolSettings)
{
    setOpaque (false);
    sourceFolder = juce::File (folderSetting (settings.sourceSetting));
    if (settings.destSetting != nullptr)
        destFolder = juce::File (folderSetting (settings.destSetting));
    if (settings.referenceSetting != nullptr)
        referenceFile = juce::File (folderSetting (settings.referenceSetting));
    if (settings.formatFromPreferences && host.getPreferences() != nullptr)
        outputFormat = host.getPreferences()->outputFormat;

    loadSkin();
    showRememberedFolders();
    setDropAreas();
    setSize (BatchToolSettings::width, settings.height);
}

void BatchToolDialog::showRememberedFolders()
{
    // The settings give the home folder where none was kept, and a run over
    // all of home is never what a user meant; any other folder kept from an
    // earlier session is shown and stands as chosen.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto remember = [&] (const juce::File& folder, const char* box, bool& chosen)
    {
        if (! folder.isDirectory() || folder == home)
            return;
        showPath (box, folder.getFullPathName());
        chosen = true;
    };
    remember (sourceFolder, "sourceDirTextBox", sourceChosen);
    if (settings.destSetting != nullptr)
        remember (destFolder, "destDirTextBox", destChosen);
    updateButtons (false);
}

BatchToolDialog::~BatchToolDialog()
{
    stopTimer();
    BatchRun::stopAndRelease (std::move (run), quitWaitMs);
}

juce::String& BatchToolDialog::folderSetting (BatchToolSettings::FolderSetting setting)
{
    // Without preferences (a test's host) a folder lives as long as the dialog.
    static thread_local juce::String unkept;
    auto* preferences = host.getPreferences();
    if (preferences == nullptr || setting == nullptr)
        return unkept = {};
    return preferences->*setting;
}

// Skin ------------------------------------------------------------------------

void BatchToolDialog::loadSkin()
{
    auto* skin = host.getSkinManager();
    if (skin == nullptr || ! skin->isLoaded())
        return;

    if (auto* section = skin->getSection (settings.section))
        for (auto* element : section->getChildWithTagNameIterator ("Widget"))
            readWidget (*element);

    const auto browseEnabled = ! settings.hasFormatPopup;
    setButton ("sourceBrowse", browseEnabled);
    setButton ("destBrowse", browseEnabled);
    setButton ("refIfBrowse", browseEnabled);
    setButton (settings.startButton, false);
    setButton ("cancel", false);
}

void BatchToolDialog::readWidget (const juce::XmlElement& element)
{
    const auto name = element.getStringAttribute ("name");
    if (! belongsToTool (name, settings))
        return;

    auto* skin = host.getSkinManager();
    std::unique_ptr<juce::Component> widget;

    if (isLabel (name, settings))
    {
        auto label = skin->createLabel (&element, name);
        setUpLabel (*label, name);
        widget = std::move (label);
    }
    else if (isDrawableButton (name, settings))
        widget = skin->createDrawableButton (&element, name, name == "IRFormatSelect" ? nullptr : this);
    else if (name == "minPhaseToggle" || name == "autoTrimToggle")
        widget = readToggle (*skin, element, *this);
    else if (name.endsWith ("DirTextBox"))
        widget = readTextBox (*skin, element);
    else if (name == "progressBar")
        widget = readProgressBar (*skin, element, progress);

    if (widget == nullptr)
        return;

    widget->setName (name);
    addAndMakeVisible (*widget);
    // A second element of the same name replaces the first.
    widgets[name] = std::move (widget);
}

void BatchToolDialog::setUpLabel (ZEBLabelComponent& label, const juce::String& name)
{
    const std::pair<const char*, juce::String> texts[] = {
        { "descriptionLabel", settings.description },
        { "IRFormatSelectLabel", formatPrompt },
        { "sourceLabel", "Source Folder:" },
        { "destLabel", "Destination Folder:" },
        { "refIfLabel", "Reference IR:" },
    };
    label.setText ({}, juce::dontSendNotification);
    for (const auto& [labelName, text] : texts)
        if (name == labelName)
            label.setText (text, juce::dontSendNotification);

    label.setMinimumHorizontalScale (1.0f);
    label.setEditable (false);
    if (name == "IRFormatSelectLabel")
        label.addMouseListener (this, false);
}

void BatchToolDialog::setDropAreas()
{
    const auto stripOnRow = [this] (const char* browse)
    {
        auto* button = findWidget (browse);
        return button != nullptr ? juce::Rectangle<int> (dropStripX, button->getY(), dropStripWidth, dropStripHeight) : juce::Rectangle<int>();
    };
    sourceDropArea = stripOnRow ("sourceBrowse");
    destDropArea = stripOnRow ("destBrowse");
    referenceDropArea = stripOnRow ("refIfBrowse");
}

juce::Component* BatchToolDialog::findWidget (const juce::String& name) const
{
    const auto found = widgets.find (name);
    return found != widgets.end() ? found->second.get() : nullptr;
}

// States ----------------------------------------------------------------------

void BatchToolDialog::setButton (const juce::String& name, bool enabled)
{
    if (auto* button = dynamic_cast<ZEBDrawableButton*> (findWidget (name)))
        button->setEnabledAndDim (enabled, true);
}

void BatchToolDialog::setEnabled (const juce::String& name, bool enabled)
{
    if (auto* widget = findWidget (name))
        widget->setEnabled (enabled);
}

bool BatchToolDialog::isButtonEnabled (const juce::String& name) const
{
    auto* button = findWidget (name);
    return button != nullptr && button->isEnabled();
}

void BatchToolDialog::updateButtons (bool busy)
{
    setEnabled ("IRFormatSelectLabel", ! busy);
    setEnabled ("minPhaseToggle", ! busy);
    setEnabled ("autoTrimToggle", ! busy);

    if (busy)
    {
        for (auto* name : { settings.startButton, "sourceBrowse", "destBrowse", "refIfBrowse" })
            setButton (name, false);
        setButton ("cancel", true);
        return;
    }

    const auto allChosen = sourceChosen && (settings.destSetting == nullptr || destChosen) && (settings.referenceSetting == nullptr || referenceChosen);
    const auto browse = ! settings.hasFormatPopup || outputFormat.has_value();
    if (allChosen && browse)
    {
        setButton (settings.startButton, true);
        setButton ("cancel", false);
    }

    for (auto* name : { "sourceBrowse", "destBrowse", "refIfBrowse" })
        setButton (name, browse);
}

ProcessingMode BatchToolDialog::getProcessingMode() const
{
    const auto isOn = [this] (const char* name)
    {
        auto* toggle = dynamic_cast<juce::Button*> (findWidget (name));
        return toggle != nullptr && toggle->getToggleState();
    };
    if (isOn ("minPhaseToggle"))
        return ProcessingMode::minimumPhase;
    if (isOn ("autoTrimToggle"))
        return ProcessingMode::autoTrim;
    return ProcessingMode::none;
}

void BatchToolDialog::keepTogglesExclusive (juce::Button& clicked)
{
    auto* other = dynamic_cast<juce::Button*> (findWidget (clicked.getName() == "minPhaseToggle" ? "autoTrimToggle" : "minPhaseToggle"));
    if (clicked.getToggleState() && other != nullptr && other->getToggleState())
        other->setToggleState (false, juce::dontSendNotification);
}

void BatchToolDialog::resetProgress()
{
    // A run the window closed on is told of when the tool opens again.
    if (keepEndForReopen)
        return;
    clearRunEnd();
}

void BatchToolDialog::clearRunEnd()
{
    keepEndForReopen = false;
    progress = 0.0;
    showCount ({});
    if (auto* bar = findWidget ("progressBar"))
        bar->repaint();
}

// Inputs ----------------------------------------------------------------------

void BatchToolDialog::showPath (const juce::String& box, const juce::String& path)
{
    if (auto* editor = dynamic_cast<juce::TextEditor*> (findWidget (box)))
        editor->setText (path, true);
}

void BatchToolDialog::setSourceFolder (const juce::File& folder)
{
    keepChoice (settings.sourceSetting, folder, folder, "sourceDirTextBox", sourceFolder, sourceChosen);
}

void BatchToolDialog::setDestFolder (const juce::File& folder)
{
    keepChoice (settings.destSetting, folder, folder, "destDirTextBox", destFolder, destChosen);
}

void BatchToolDialog::setReference (const juce::File& file)
{
    keepChoice (settings.referenceSetting, file.getParentDirectory(), file, "refIfDirTextBox", referenceFile, referenceChosen);
}

void BatchToolDialog::keepChoice (BatchToolSettings::FolderSetting setting, const juce::File& folderToKeep, const juce::File& chosen, const char* box, juce::File& choice, bool& wasChosen)
{
    folderSetting (setting) = folderToKeep.getFullPathName();
    // The last run's end spoke of the inputs it had.
    if (choice != chosen)
        clearRunEnd();
    choice = chosen;
    showPath (box, chosen.getFullPathName());
    wasChosen = true;
    updateButtons (false);
}

void BatchToolDialog::setOutputFormat (OutputFormat format)
{
    outputFormat = format;
    if (auto* label = dynamic_cast<juce::Label*> (findWidget ("IRFormatSelectLabel")))
        label->setText (format == OutputFormat::lumaspan ? "Lumaspan" : "Standard", juce::dontSendNotification);
    updateButtons (false);
}

juce::PopupMenu BatchToolDialog::makeFormatMenu() const
{
    juce::PopupMenu menu;
    menu.addItem ((int) OutputFormat::lumaspan, "Lumaspan");
    menu.addItem ((int) OutputFormat::standard, "Standard");
    return menu;
}

void BatchToolDialog::chooseOutputFormat()
{
    auto* label = findWidget ("IRFormatSelectLabel");
    makeFormatMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (label),
                                    [safe = juce::Component::SafePointer<BatchToolDialog> (this)] (int chosen)
                                    {
                                        auto format = OutputFormat::standard;
                                        if (safe != nullptr && outputFormatFromNumber (chosen, format))
                                            safe->setOutputFormat (format);
                                    });
}

void BatchToolDialog::mouseDown (const juce::MouseEvent& event)
{
    auto* label = findWidget ("IRFormatSelectLabel");
    if (label != nullptr && event.eventComponent == label && label->isEnabled())
        chooseOutputFormat();
}

void BatchToolDialog::chooseFolder (bool source)
{
    chooser = std::make_unique<juce::FileChooser> (source ? "Select a source folder." : "Select a destination folder.",
                                                   source ? sourceFolder : destFolder,
                                                   source ? settings.sourceChooserPattern : settings.destChooserPattern);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [safe = juce::Component::SafePointer<BatchToolDialog> (this), source] (const juce::FileChooser& done)
                          {
                              const auto folder = done.getResult();
                              if (safe == nullptr || ! folder.isDirectory())
                                  return;
                              if (source)
                                  safe->setSourceFolder (folder);
                              else
                                  safe->setDestFolder (folder);
                          });
}

void BatchToolDialog::chooseReference()
{
    chooser = std::make_unique<juce::FileChooser> ("Select a reference IR.", referenceFile, anyCasePatterns ("*.syx;*.ir"));
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer<BatchToolDialog> (this)] (const juce::FileChooser& done)
                          {
                              const auto file = done.getResult();
                              if (safe != nullptr && file.existsAsFile())
                                  safe->setReference (file);
                          });
}

void BatchToolDialog::showDropMessage (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, {}, message);
}

void BatchToolDialog::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (! outputFormat.has_value() && (settings.hasFormatPopup || settings.formatFromPreferences))
    {
        showDropMessage (settings.hasFormatPopup ? formatFirstMessage : settingsFormatMessage);
        return;
    }
    if (files.size() != 1)
    {
        showDropMessage (oneFolderMessage);
        return;
    }

    const juce::File item (files[0]);
    if (settings.referenceSetting != nullptr)
        dropByPosition (item, x, y);
    else
        dropOnStrip (item, x, y);
}

void BatchToolDialog::dropOnStrip (const juce::File& item, int x, int y)
{
    if (item.isDirectory())
    {
        if (sourceDropArea.contains (x, y) && isButtonEnabled ("sourceBrowse"))
            setSourceFolder (item);
        else if (destDropArea.contains (x, y) && isButtonEnabled ("destBrowse"))
            setDestFolder (item);
    }
    else if (item.existsAsFile())
        showDropMessage (folderNotFileMessage);
}

// The tool with a reference looks at where the item fell before what it is.
void BatchToolDialog::dropByPosition (const juce::File& item, int x, int y)
{
    const auto dropFolder = [&] (const char* browse, void (BatchToolDialog::*set) (const juce::File&))
    {
        if (! item.isDirectory())
            showDropMessage (folderNotFileMessage);
        else if (isButtonEnabled (browse))
            (this->*set) (item);
    };

    if (sourceDropArea.contains (x, y))
        dropFolder ("sourceBrowse", &BatchToolDialog::setSourceFolder);
    else if (destDropArea.contains (x, y))
        dropFolder ("destBrowse", &BatchToolDialog::setDestFolder);
    else if (referenceDropArea.contains (x, y))
    {
        if (! item.existsAsFile())
            showDropMessage (fileMessage);
        else if (isButtonEnabled ("refIfBrowse"))
            setReference (item);
    }
}

// The run ---------------------------------------------------------------------

void BatchToolDialog::startConversion()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (isConverting())
        return;

    clearRunEnd();
    updateButtons (true);

    if (settings.formatFromPreferences)
        outputFormat = host.getPreferences() != nullptr ? host.getPreferences()->outputFormat : std::nullopt;

    BatchJob job;
    job.searchPattern = settings.searchPattern;
    job.sourceFolder = sourceFolder;
    job.destFolder = destFolder;
    job.referenceIR = referenceFile;
    job.processingMode = getProcessingMode();
    job.outputFormat = outputFormat.value_or (OutputFormat::standard);
    completeJob (job);

    run.reset();
    windowClosedMidRun = false;
    run = std::make_unique<BatchRun> (settings.makeWorker, std::move (job));
    run->start();
    showCount (searchingText (0));
    startTimer (pollIntervalMs);
    setBarPolling (true);
}

void BatchToolDialog::setBarPolling (bool shouldPoll)
{
    if (auto* bar = dynamic_cast<TaskProgressBar*> (findWidget ("progressBar")))
        bar->setPolling (shouldPoll);
}

bool BatchToolDialog::isConverting() const
{
    return run != nullptr && run->isRunning();
}

void BatchToolDialog::cancel()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (isConverting())
        run->cancel();
}

void BatchToolDialog::stopWorker (int timeoutMs)
{
    // A run still in its file after the time given finishes that file on its
    // own, as a killed one would leave a partial file; the poll goes on
    // until it has ended, so the dialog stays busy meanwhile. The user left
    // the run with its window: its end shows the count and nothing more.
    if (! isConverting())
        return;
    windowClosedMidRun = true;
    run->stop (timeoutMs);
}

void BatchToolDialog::showCount (const juce::String& text)
{
    if (auto* label = dynamic_cast<juce::Label*> (findWidget (settings.countLabel)))
        label->setText (text, juce::dontSendNotification);
}

void BatchToolDialog::timerCallback()
{
    if (run == nullptr)
        return stopTimer();

    const auto searching = run->isSearching();
    progress = searching ? 0.0 : run->getProgress();
    if (isConverting())
    {
        if (searching)
            showCount (searchingText (run->getFilesFound()));
        else
            showCount ({});
        return;
    }

    stopTimer();
    setBarPolling (false);
    updateButtons (false);
    showRunEnd();
}

double BatchToolDialog::finalProgress (const BatchOutcome& outcome)
{
    if (outcome.filesFound <= 0)
        return 0.0;
    const auto reached = outcome.filesFound - outcome.filesLeft;
    return (double) reached / (double) outcome.filesFound;
}

void BatchToolDialog::showRunEnd()
{
    const auto outcome = run->takeOutcome();
    const auto count = juce::String (run->getNumConverted()) + settings.countSuffix;
    // The bar stays where the run got to: full when it went through.
    progress = finalProgress (outcome);
    if (auto* bar = findWidget ("progressBar"))
        bar->repaint();
    if (windowClosedMidRun)
    {
        keepEndForReopen = true;
        return showCount (BatchRunSummary::describeCount (outcome, count));
    }
    if (outcome.filesFound == 0)
    {
        showCount ({});
        showErrorAlert (settings.noFilesMessage);
        return;
    }

    showCount (count);
    juce::String logPath;
    if (! run->hasLoggedErrors (logPath))
        logPath = {};
    const auto text = BatchRunSummary::describe (outcome, settings.activity, logPath);
    if (text.isNotEmpty())
        BatchEndBox::show (BatchRunSummary::getTitle (outcome, logPath), text, BatchRunSummary::reportsFailure (outcome, logPath), this);
}

void BatchToolDialog::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();
    if (name == "sourceBrowse" || name == "destBrowse")
        chooseFolder (name == "sourceBrowse");
    else if (name == "refIfBrowse")
        chooseReference();
    else if (name == settings.startButton)
        startConversion();
    else if (name == "cancel")
        cancel();
    else if (name == "minPhaseToggle" || name == "autoTrimToggle")
        keepTogglesExclusive (*button);
    else
        buttonClickedByTool (*button);
}
