/*
 * Runs the window of a batch tool whose inputs, texts and worker come from a BatchToolSettings.
 * Remembered settings, choosers and drops all fill the same source, destination, reference and
 * format fields, and updateButtons() decides from these what may be clicked. startConversion()
 * copies them into a BatchJob, starts a BatchRun and a timer, and timerCallback() polls the run
 * until its thread has ended, then lets showRunEnd() tell the result. Callbacks that may come
 * after the window has closed hold a SafePointer and check it first.
 */
#include "tools/batch/BatchToolDialog.h"

#include "app/boxes/AlertBoxes.h"
#include "app/boxes/FileChoosers.h"
#include "app/ground/AppPreferences.h"
#include "base/ThreadCheck.h"
#include "tools/batch/BatchEndBox.h"
#include "tools/batch/BatchRunSummary.h"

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

// A tool has no part for an input it lacks, so these helpers accept null and do nothing. That lets
// updateButtons() name every part without asking the settings which exist.
void enable (juce::Component* part, bool enabled)
{
    if (part != nullptr)
        part->setEnabled (enabled);
}

void enableButton (ZEBDrawableButton* button, bool enabled)
{
    if (button != nullptr)
        button->setEnabledAndDim (enabled, true);
}

bool isOn (const juce::Button* button)
{
    return button != nullptr && button->getToggleState();
}

// False for a part the tool lacks as well as for a disabled one, so one test covers both when a
// drop or a click arrives.
bool canUse (const juce::Component* part)
{
    return part != nullptr && part->isEnabled();
}

// Only the row's height comes from the button: one at y 60 gives a strip over x 15 to 714 and y 60
// to 79. A missing button gives an empty rectangle, which contains no point, so nothing can be
// dropped on an input the tool lacks.
juce::Rectangle<int> dropStrip (const juce::Component* browse)
{
    return browse != nullptr ? juce::Rectangle<int> (dropStripX, browse->getY(), dropStripWidth, dropStripHeight) : juce::Rectangle<int>();
}

void showPath (juce::TextEditor* box, const juce::String& path)
{
    if (box != nullptr)
        box->setText (path, true);
}
} // namespace

BatchToolDialog::BatchToolDialog (const ToolBasics& basics, const BatchToolSettings& toolSettings)
    : preferences (basics.preferences), skin (basics.skin), settings (toolSettings)
{
    setOpaque (false);
    sourceFolder = juce::File (folderSetting (settings.sourceSetting));
    if (settings.destSetting != nullptr)
        destFolder = juce::File (folderSetting (settings.destSetting));
    // This setting keeps a folder, so until a file is chosen or remembered, referenceFile is just
    // the place where the chooser opens, and referenceChosen stays false.
    if (settings.referenceSetting != nullptr)
        referenceFile = juce::File (folderSetting (settings.referenceSetting));
    if (settings.formatFromPreferences)
        outputFormat = preferences.outputFormat;

    // The parts are bound before the remembered values are shown, because the helpers skip null
    // parts and the paths would otherwise never appear.
    loadSkin();
    showRememberedChoices();
    setSize (BatchToolSettings::width, settings.height);
}

void BatchToolDialog::showRememberedChoices()
{
    // With no format kept from before, the label keeps its prompt, and a tool with the popup
    // leaves its browse buttons disabled until one is picked.
    if (settings.formatSetting != nullptr)
        if (const auto format = preferences.tools.*settings.formatSetting)
            setOutputFormat (*format);
    if (settings.referenceFileSetting != nullptr)
    {
        const auto path = folderSetting (settings.referenceFileSetting);
        // juce::File expects an absolute path, so an empty or relative setting becomes an empty
        // File here. That fails existsAsFile(), as does a reference deleted since the last
        // session, and the input then counts as not chosen.
        if (const auto reference = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File(); reference.existsAsFile())
        {
            referenceFile = reference;
            showPath (referenceBox.get(), reference.getFullPathName());
            referenceChosen = true;
        }
    }

    // The settings give the home folder where none was kept, and a run over
    // all of home is never what a user meant; any other folder kept from an
    // earlier session is shown and stands as chosen.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto remember = [&] (const juce::File& folder, juce::TextEditor* box, bool& chosen)
    {
        // A folder that has since been removed stays unchosen, so it cannot count towards enabling
        // Start. The field itself is left as it is and still serves as the chooser's starting
        // place.
        if (! folder.isDirectory() || folder == home)
            return;
        showPath (box, folder.getFullPathName());
        chosen = true;
    };
    remember (sourceFolder, sourceBox.get(), sourceChosen);
    if (settings.destSetting != nullptr)
        remember (destFolder, destBox.get(), destChosen);
    // remember() does not touch the buttons, so this call is what enables Start when every input
    // came back from an earlier session.
    updateButtons (false);
}

BatchToolDialog::~BatchToolDialog()
{
    stopTimer();
    // Closing waits at most quitWaitMs for the file in work. After that the run is left to delete
    // itself, and this dialog goes without it.
    BatchRun::stopAndRelease (std::move (run), quitWaitMs);
}

juce::String& BatchToolDialog::folderSetting (BatchToolSettings::FolderSetting setting)
{
    // An input the tool does not have keeps nothing.
    static thread_local juce::String unkept;
    // Cleared on every use, so text written for one missing input is never read back for another.
    // The caller gets a reference either way: into preferences, where assigning keeps the value,
    // or to this string, where it is dropped.
    if (setting == nullptr)
        return unkept = {};
    return preferences.tools.*setting;
}

// Skin ------------------------------------------------------------------------

SkinTable<BatchToolDialog> BatchToolDialog::skinTable (const BatchToolSettings& s)
{
    using D = BatchToolDialog;
    using K = SkinKind;
    SkinTable<D> table {
        s.section,
        {
            { "descriptionLabel", K::label, &D::descriptionLabel, s.description },
            { "sourceLabel", K::label, &D::sourceLabel, "Source Folder:" },
            { "sourceBrowse", K::button, &D::sourceBrowse },
            { "sourceDirTextBox", K::pathBox, &D::sourceBox },
            { s.startButton, K::button, &D::startButton },
            { "cancel", K::button, &D::cancelButton },
            { s.countLabel, K::label, &D::countLabel, "" },
            { "progressBar", K::progressBar, &D::progress },
        },
    };
    // A section may hold the parts of inputs its tool does not have.
    const auto addIf = [&table] (bool toolHasThem, std::initializer_list<SkinRow<D>> rows)
    {
        // Members whose rows are not added are never bound to a part, which is why the rest of the
        // class checks pointers before using them.
        if (toolHasThem)
            table.rows.insert (table.rows.end(), rows);
    };
    addIf (s.hasFormatPopup,
           {
               { "IRFormatSelect", K::unheardButton, &D::formatButton },
               { "IRFormatSelectLabel", K::label, &D::formatLabel, formatPrompt, [] (D& d, auto&, auto&)
                 { d.formatLabel->addMouseListener (&d, false); } },
           });
    addIf (s.hasProcessingToggles,
           {
               { "minPhaseToggle", K::lookCheckBox, &D::minPhaseToggle },
               { "autoTrimToggle", K::lookCheckBox, &D::autoTrimToggle },
           });
    addIf (s.destSetting != nullptr,
           {
               { "destLabel", K::label, &D::destLabel, "Destination Folder:" },
               { "destBrowse", K::button, &D::destBrowse },
               { "destDirTextBox", K::pathBox, &D::destBox },
           });
    addIf (s.referenceSetting != nullptr,
           {
               { "refIfLabel", K::label, &D::referenceLabel, "Reference IR:" },
               { "refIfBrowse", K::button, &D::referenceBrowse },
               { "refIfDirTextBox", K::pathBox, &D::referenceBox },
           });
    addIf (s.helpText != nullptr, { { "question", K::button, &D::questionButton } });
    return table;
}

void BatchToolDialog::loadSkin()
{
    bindSkin (*this, &skin, skinTable (settings));
    // updateButtons (false) leaves these two as they are while an input is missing, so their
    // disabled first state has to be set here.
    enableButton (startButton.get(), false);
    enableButton (cancelButton.get(), false);
}

juce::Rectangle<int> BatchToolDialog::getSourceDropArea() const
{
    return dropStrip (sourceBrowse.get());
}

juce::Rectangle<int> BatchToolDialog::getDestDropArea() const
{
    return dropStrip (destBrowse.get());
}

juce::Component* BatchToolDialog::findWidget (const juce::String& name) const
{
    // Looks at direct children only and gives the first with that name, or null when there is
    // none.
    for (auto* part : getChildren())
        if (part->getName() == name)
            return part;
    return nullptr;
}

// States ----------------------------------------------------------------------

void BatchToolDialog::updateButtons (bool busy)
{
    enable (formatLabel.get(), ! busy);
    enable (minPhaseToggle.get(), ! busy);
    enable (autoTrimToggle.get(), ! busy);

    const auto browseButtons = { sourceBrowse.get(), destBrowse.get(), referenceBrowse.get() };
    if (busy)
    {
        // While a run is going, Cancel is the one button of this group left enabled. The disabled
        // browse buttons also turn away drops, since the drop code asks canUse() first.
        enableButton (startButton.get(), false);
        for (auto* browse : browseButtons)
            enableButton (browse, false);
        enableButton (cancelButton.get(), true);
        return;
    }

    // An input the tool does not have counts as chosen: without a reference setting, the source
    // and destination are enough.
    const auto allChosen = sourceChosen && (settings.destSetting == nullptr || destChosen) && (settings.referenceSetting == nullptr || referenceChosen);
    // A tool with the format popup wants the format before any folder; the others may browse from
    // the start.
    const auto browse = ! settings.hasFormatPopup || outputFormat.has_value();
    // This branch also ends the busy state after a run, since the inputs are still chosen: Start
    // comes back and Cancel goes off.
    if (allChosen && browse)
    {
        enableButton (startButton.get(), true);
        enableButton (cancelButton.get(), false);
    }

    for (auto* button : browseButtons)
        enableButton (button, browse);
}

ProcessingMode BatchToolDialog::getProcessingMode() const
{
    // Missing toggles read as off, so a tool without them gets none. keepTogglesExclusive() keeps
    // clicks from leaving both on; were both on anyway, minimum phase would win.
    if (isOn (minPhaseToggle.get()))
        return ProcessingMode::minimumPhase;
    if (isOn (autoTrimToggle.get()))
        return ProcessingMode::autoTrim;
    return ProcessingMode::none;
}

void BatchToolDialog::keepTogglesExclusive (juce::Button& clicked)
{
    auto* other = &clicked == minPhaseToggle.get() ? autoTrimToggle.get() : minPhaseToggle.get();
    // Only switching one on affects the other, so both may be off. Without a notification, the
    // change does not come back as another click.
    if (clicked.getToggleState() && isOn (other))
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
    // Dropping the flag too means that a new run or a changed input clears a result that
    // resetProgress() was holding for the next opening.
    keepEndForReopen = false;
    showProgress (0.0);
    showCount ({});
}

void BatchToolDialog::showProgress (double value)
{
    progress.value = value;
    if (progress.bar != nullptr)
        progress.bar->showValue();
}

// Inputs ----------------------------------------------------------------------

void BatchToolDialog::setSourceFolder (const juce::File& folder)
{
    // For a folder, what is kept and what is chosen are the same, hence the argument passed twice.
    // Only setReference() passes two different ones.
    keepChoice (settings.sourceSetting, folder, folder, sourceBox.get(), sourceFolder, sourceChosen);
}

void BatchToolDialog::setDestFolder (const juce::File& folder)
{
    keepChoice (settings.destSetting, folder, folder, destBox.get(), destFolder, destChosen);
}

void BatchToolDialog::setReference (const juce::File& file)
{
    // Two settings are kept: choosing /irs/ref.syx stores that path here, to bring the file back
    // next time, and /irs below, where the chooser opens if the file is gone by then.
    folderSetting (settings.referenceFileSetting) = file.getFullPathName();
    keepChoice (settings.referenceSetting, file.getParentDirectory(), file, referenceBox.get(), referenceFile, referenceChosen);
}

void BatchToolDialog::keepChoice (BatchToolSettings::FolderSetting setting, const juce::File& folderToKeep, const juce::File& chosen, juce::TextEditor* box, juce::File& choice, bool& wasChosen)
{
    folderSetting (setting) = folderToKeep.getFullPathName();
    // The last run's end spoke of the inputs it had.
    if (choice != chosen)
        clearRunEnd();
    // Must come after the comparison above, which needs the old value. Choosing the same folder
    // again therefore leaves the last count and bar standing.
    choice = chosen;
    showPath (box, chosen.getFullPathName());
    wasChosen = true;
    updateButtons (false);
}

void BatchToolDialog::setOutputFormat (OutputFormat format)
{
    outputFormat = format;
    if (settings.formatSetting != nullptr)
        preferences.tools.*settings.formatSetting = format;
    if (formatLabel != nullptr)
        formatLabel->setText (format == OutputFormat::lumaspan ? "Lumaspan" : "Standard", juce::dontSendNotification);
    // In a tool with the popup, the first format picked is what enables the browse buttons.
    updateButtons (false);
}

juce::PopupMenu BatchToolDialog::makeFormatMenu() const
{
    juce::PopupMenu menu;
    // The ids are the enum's own numbers, which the menu's callback turns back with
    // outputFormatFromNumber(). JUCE reports 0 for a menu closed without a choice.
    menu.addItem ((int) OutputFormat::lumaspan, "Lumaspan");
    menu.addItem ((int) OutputFormat::standard, "Standard");
    return menu;
}

void BatchToolDialog::chooseOutputFormat()
{
    // The menu is as wide as the box it opens from.
    makeFormatMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (formatLabel.get()).withMinimumWidth (formatLabel->getWidth()),
                                    [safe = juce::Component::SafePointer<BatchToolDialog> (this)] (int chosen)
                                    {
                                        // The starting value is only a place for the result; it is
                                        // used solely when outputFormatFromNumber() accepts the
                                        // id. The dialog may have closed while the menu was open,
                                        // hence the test of safe.
                                        auto format = OutputFormat::standard;
                                        if (safe != nullptr && outputFormatFromNumber (chosen, format))
                                            safe->setOutputFormat (format);
                                    });
}

void BatchToolDialog::mouseDown (const juce::MouseEvent& event)
{
    // The dialog listens to the label's mouse events as well as its own, so eventComponent has to
    // tell them apart. The label is disabled during a run, which keeps the format fixed until the
    // end.
    if (event.eventComponent == formatLabel.get() && canUse (formatLabel.get()))
        chooseOutputFormat();
}

void BatchToolDialog::chooseFolder (bool source)
{
    FileChoosers::open ({ ChooserRequest::Kind::folder,
                          source ? "Select a source folder." : "Select a destination folder.",
                          source ? sourceFolder : destFolder,
                          source ? settings.sourceChooserPattern : settings.destChooserPattern },
                        [safe = juce::Component::SafePointer<BatchToolDialog> (this), source] (const juce::Array<juce::File>& chosen)
                        {
                            // A chooser closed without a choice gives an empty array, whose first
                            // element is an empty File. That is no directory, so the former choice
                            // stands.
                            const auto folder = chosen.getFirst();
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
    // Opens at the current reference, or at the folder the last one came from when none is chosen
    // yet.
    FileChoosers::open ({ ChooserRequest::Kind::openFile, "Select a reference IR.", referenceFile, "*.syx;*.ir" },
                        [safe = juce::Component::SafePointer<BatchToolDialog> (this)] (const juce::Array<juce::File>& chosen)
                        {
                            const auto file = chosen.getFirst();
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
    // The format is asked for before the item is looked at, and the message points to where this
    // tool's format is set: its own popup or the program's settings. A tool with neither goes
    // straight on.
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
    // Here the kind of item comes first: a file gets the message wherever it falls, while a folder
    // that misses both strips is ignored.
    if (item.isDirectory())
    {
        if (getSourceDropArea().contains (x, y) && canUse (sourceBrowse.get()))
            setSourceFolder (item);
        else if (getDestDropArea().contains (x, y) && canUse (destBrowse.get()))
            setDestFolder (item);
    }
    else if (item.existsAsFile())
        showDropMessage (folderNotFileMessage);
}

// The tool with a reference looks at where the item fell before what it is.
void BatchToolDialog::dropByPosition (const juce::File& item, int x, int y)
{
    // Serves both folder strips, with set naming the setter to call. A file gets its message even
    // while the browse button is disabled; only accepting a folder depends on canUse(). An item
    // that misses all three strips is ignored.
    const auto dropFolder = [&] (const ZEBDrawableButton* browse, void (BatchToolDialog::*set) (const juce::File&))
    {
        if (! item.isDirectory())
            showDropMessage (folderNotFileMessage);
        else if (canUse (browse))
            (this->*set) (item);
    };

    if (getSourceDropArea().contains (x, y))
        dropFolder (sourceBrowse.get(), &BatchToolDialog::setSourceFolder);
    else if (getDestDropArea().contains (x, y))
        dropFolder (destBrowse.get(), &BatchToolDialog::setDestFolder);
    else if (dropStrip (referenceBrowse.get()).contains (x, y))
    {
        if (! item.existsAsFile())
            showDropMessage (fileMessage);
        else if (canUse (referenceBrowse.get()))
            setReference (item);
    }
}

// The run ---------------------------------------------------------------------

void BatchToolDialog::startConversion()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The former run is deleted further down, which is only right once its thread has ended.
    // Returning here while one is still going keeps that so.
    if (isConverting())
        return;

    clearRunEnd();
    updateButtons (true);

    // The preference may have changed since the dialog opened, so it is read again for each run.
    if (settings.formatFromPreferences)
        outputFormat = preferences.outputFormat;

    // The job is a copy of the choices, so the run does not depend on the dialog's fields once it
    // has started. completeJob() is called last and finds the common fields already filled.
    BatchJob job;
    job.searchPattern = settings.searchPattern;
    job.sourceFolder = sourceFolder;
    job.destFolder = destFolder;
    job.referenceIR = referenceFile;
    job.processingMode = getProcessingMode();
    job.outputFormat = outputFormat.value_or (OutputFormat::standard);
    completeJob (job);

    run.reset();
    // Cleared for each run; left over from the one before, it would keep this run's end box from
    // showing.
    windowClosedMidRun = false;
    run = std::make_unique<BatchRun> (settings.makeWorker, std::move (job), [safe = juce::Component::SafePointer<BatchToolDialog> (this)] (int count, auto answer)
                                      {
                                          // The worker is blocked until it gets an answer, so a
                                          // dialog that has gone must still give one.
                                          if (safe == nullptr)
                                              return answer (ExistingFilesChoice::cancel);
                                          safe->askAboutExistingFiles (count, std::move (answer)); });
    run->start();
    showCount (searchingText (0));
    startTimer (pollIntervalMs);
    setBarPolling (true);
}

// Returns at once while the worker stays blocked in BatchRun::existingFilesFound(). The box's
// callback frees it, or a Cancel of the run does so first, and a click after that answers a
// question nobody waits on.
void BatchToolDialog::askAboutExistingFiles (int count, std::function<void (ExistingFilesChoice)> answer)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::QuestionIcon)
                             .withTitle (BatchRunSummary::existingFilesTitle)
                             .withMessage (BatchRunSummary::describeExistingFiles (count))
                             .withButton ("Replace")
                             .withButton ("Keep both")
                             .withButton ("Cancel")
                             .withAssociatedComponent (this);
    // The three buttons answer 1, 2 and 0, as do the close button and Escape.
    juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int result)
                                  { answer (result == 1   ? ExistingFilesChoice::replace
                                            : result == 2 ? ExistingFilesChoice::keepBoth
                                                          : ExistingFilesChoice::cancel); });
}

void BatchToolDialog::setBarPolling (bool shouldPoll)
{
    if (progress.bar != nullptr)
        progress.bar->setPolling (shouldPoll);
}

bool BatchToolDialog::isConverting() const
{
    // run stays set after its end so that showRunEnd() can still read it. Whether its thread is
    // alive is what tells a finished run from one at work.
    return run != nullptr && run->isRunning();
}

void BatchToolDialog::cancel()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Does not wait: the buttons stay busy until timerCallback() finds the thread ended and shows
    // the result.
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
    if (countLabel != nullptr)
        countLabel->setText (text, juce::dontSendNotification);
}

void BatchToolDialog::timerCallback()
{
    if (run == nullptr)
        return stopTimer();

    // Read once, so that the bar and the count line agree within a tick even if the worker
    // finishes its search in between.
    const auto searching = run->isSearching();
    showProgress (searching ? 0.0 : run->getProgress());
    if (isConverting())
    {
        if (searching)
            showCount (searchingText (run->getFilesFound()));
        else
            showCount ({});
        return;
    }

    // The timer stops before the end is shown, so the end is handled once. takeOutcome() empties
    // the run's outcome, and a second tick would find nothing in it.
    stopTimer();
    setBarPolling (false);
    updateButtons (false);
    showRunEnd();
}

double BatchToolDialog::finalProgress (const BatchOutcome& outcome)
{
    // Covers -1, a search that was cancelled, and 0, which would divide by zero. Otherwise 3 files
    // converted of 12 found give 0.25. Files are counted and not outputs, as a stereo file's two
    // outputs could push the share above 1.
    if (outcome.filesFound <= 0)
        return 0.0;
    return (double) outcome.filesConverted / (double) outcome.filesFound;
}

void BatchToolDialog::showRunEnd()
{
    const auto outcome = run->takeOutcome();
    // The line of a cancelled run says after how many files, as its box does,
    // beside the outputs counted, which a stereo file gives two of.
    const auto count = BatchRunSummary::describeCount (outcome, juce::String (run->getNumConverted()) + settings.countSuffix);
    // The bar stays at the share of files converted: full when all were.
    showProgress (finalProgress (outcome));
    // The user closed the window on this run, so no box opens over other work. The count is kept
    // through the next resetProgress() and goes when a run starts or an input changes.
    if (windowClosedMidRun)
    {
        keepEndForReopen = true;
        return showCount (count);
    }
    // The tool's own message is for a source that was searched throughout and held no match. With
    // folders left unsearched the code goes on, so that describe() can say IRs may have been
    // missed; a cancelled search has -1 and goes on too.
    if (outcome.filesFound == 0 && outcome.unsearchedFolders == 0)
    {
        showCount ({});
        showErrorAlert (settings.noFilesMessage);
        return;
    }

    showCount (count);
    juce::String logPath;
    // Emptied when no errors were logged, since the calls below take any path as a sign of
    // failure.
    if (! run->hasLoggedErrors (logPath))
        logPath = {};
    const auto text = BatchRunSummary::describe (outcome, settings.activity, logPath);
    // A run that went through with nothing to add ends with its count line alone.
    if (text.isNotEmpty())
        BatchEndBox::show (BatchRunSummary::getTitle (outcome, logPath), text, BatchRunSummary::reportsFailure (outcome, logPath), this);
}

void BatchToolDialog::buttonClicked (juce::Button* button)
{
    // A clicked button is never null, so the pointer of a part the tool lacks matches nothing
    // here. A button none of the tests name is taken for one of the processing toggles.
    if (button == sourceBrowse.get() || button == destBrowse.get())
        chooseFolder (button == sourceBrowse.get());
    else if (button == referenceBrowse.get())
        chooseReference();
    else if (button == startButton.get())
        startConversion();
    else if (button == cancelButton.get())
        cancel();
    else if (button == questionButton.get())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, {}, settings.helpText);
    else
        keepTogglesExclusive (*button);
}
