/*
 * Lists the IRs found below a chosen folder and plays a selected one on the unit's scratch pad.
 * startScan sets scanThread going, timerCallback polls it, and finishScan moves its entries into
 * items, which own what the list shows by plain pointer. An audition passes the checks in
 * auditionSelected, is loaded by auditionFile and, after any notice, is built and sent by
 * auditionRecord. Device activity callbacks keep connected and busy up to date. initialise has to
 * come before loadSkin, and many methods allow for widgets that do not exist yet.
 */
#include "tools/browser/BrowseDialog.h"

#include "app/boxes/FileChoosers.h"
#include "app/boxes/ImportNotification.h"
#include "app/ground/AppPreferences.h"
#include "base/ThreadCheck.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/core/IRSyxImage.h"
#include "ir/engine/MixOutput.h"
#include "tools/cabs/ToolListSearch.h"
#include "widgets/skin/SkinManager.h"

#include <algorithm>

namespace
{
// Returns at once: the box is asynchronous, so the code after a call runs while it is still open.
void showBox (juce::MessageBoxIconType icon, const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (icon, {}, text, "OK");
}

// Twelve lines give "12 folders could not be searched", the first ten lines and "... and 2 more.";
// a single line takes the singular wording. The caller keeps empty lists away.
juce::String describeUnsearched (const juce::StringArray& lines)
{
    // The box stays within the screen: a long list names its first folders.
    static constexpr int maxNamed = 10;
    const auto count = lines.size();
    auto named = lines.joinIntoString ("\n", 0, maxNamed);
    if (count > maxNamed)
        named << "\n... and " << (count - maxNamed) << " more.";
    return (count == 1 ? juce::String ("1 folder") : juce::String (count) + " folders")
           + " could not be searched, so any IRs in " + (count == 1 ? "it are" : "them are") + " not listed:\n\n" + named;
}
} // namespace

// Binds references only, so the objects behind them must outlive the dialog. Listening starts in
// initialise, and the widgets come with loadSkin.
BrowseDialog::BrowseDialog (const SendingToolParts& parts, BrowserHost& toolHost)
    : host (toolHost),
      unit (parts.unit),
      activity (parts.activity),
      mix (parts.mix),
      skinManager (parts.basics.skin),
      preferences (parts.basics.preferences)
{
}

BrowseDialog::~BrowseDialog()
{
    stopTimer (scanTimerId);
    // Leaves the activity before the members go, so no callback reaches a dialog that is being
    // destroyed.
    activity.removeListener (this);
    if (list != nullptr)
        list->setItems ({});
}

void BrowseDialog::initialise (const juce::Image& background)
{
    // Drops any list from an earlier skin, so loadSkin must run after this to make one.
    list.reset();
    scanEndSeen = false;
    busy = false;
    auditionScratchpad = 0;
    setOpaque (false);
    backgroundImage = background;
    activity.addListener (this);
    // Only noted here, as the widgets may not exist yet; loadSkin passes it on to them through
    // setConnected.
    connected = activity.isLinked();
}

// Skin ---------------------------------------------------------------------------------

const SkinTable<BrowseDialog>& BrowseDialog::skinTable()
{
    using D = BrowseDialog;
    using K = SkinKind;
    // Built on the first call and shared by every dialog, so each setup function is handed its
    // dialog as d instead of capturing one.
    static const SkinTable<D> table {
        "BrowserSkin",
        {
            { "instructionsLabel", K::squeezedLabel, &D::instructionsLabel, instructionsText, [] (D& d, auto&, auto&)
              { d.instructionsLabel->addMouseListener (&d, false); } },
            // A scan's length is unknown: the bar stands full under the name of the file it reads.
            { "progressBar", K::progressBar, &D::progressBar, nullptr, [] (D& d, auto&, auto&)
              {
                  d.progressBar->progress = 1.0;
                  d.progressBar->setPercentageDisplay (false);
                  // Hidden until setScanning shows it in place of the instructions.
                  d.progressBar->setVisible (false);
              } },
            { "browse", K::paintedButton, &D::browseButton },
            { "auditionToLabel", K::squeezedLabel, &D::auditionToLabel, "Audition to:", [] (D& d, auto&, auto&)
              { d.auditionToLabel->addMouseListener (&d, false); } },
            { "scratchpadDropdown", K::unheardButton, &D::scratchpadDropdown },
            { "scratchpadLabel", K::squeezedLabel, &D::scratchpadLabel, nullptr, [] (D& d, auto&, auto&)
              {
                  d.scratchpadLabel->setText (scratchPadText + juce::String (1), juce::dontSendNotification);
                  // A press on the label goes to the label itself; listening to it brings the
                  // press to mouseDown, which opens the pad menu.
                  d.scratchpadLabel->addMouseListener (&d, false);
              } },
            { "autoAudition", K::paintedButton, &D::autoAudition },
            { "cancel", K::paintedButton, &D::cancelButton, nullptr, [] (D& d, auto&, auto&)
              { d.cancelButton->setVisible (false); } },
            { "autoAuditionQuestion", K::button, &D::autoAuditionQuestion },
            // It acts on the press: a click on it while the field is edited ends
            // the typing, and the release of that click is taken as no click.
            { "clearSearch", K::button, &D::clearSearchButton, nullptr, [] (D& d, auto&, auto&)
              { d.clearSearchButton->setTriggeredOnMouseDown (true); } },
            { "closeBrowser", K::button, &D::closeBrowser },
            { "searchField", K::searchField, &D::searchField },
            { "scrollableList", K::list, &D::list, nullptr, [] (D& d, auto&, auto&)
              {
                  d.list->setGridLayout (ZebScrollableListCtrl::fixedRows, rowsPerColumn);
                  d.list->setDragSourceDescription (dragDescription);
                  // A drop on a slot loads the files the drag carries.
                  d.list->setDraggedFiles ([&d]
                                           {
                                               // The callback holds d by reference, which works
                                               // because the list that keeps it belongs to that
                                               // dialog.
                                               juce::StringArray paths;
                                               for (const auto& file : d.getSelectedFiles())
                                                   paths.add (file.getFullPathName());
                                               return paths; });
                  d.list->enableMultipleSelection();
                  d.list->setRenameEnabled (false);
                  d.list->disableSpaceKeyEvent();
              } },
        },
    };
    return table;
}

void BrowseDialog::loadSkin()
{
    // New widgets know nothing of the link, so the state noted so far is applied to them once the
    // skin is bound.
    if (bindSkin (*this, &skinManager, skinTable()) != nullptr)
        setConnected (connected);
}

// Connection and scratch pad ------------------------------------------------------

void BrowseDialog::setConnected (bool isConnected)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    connected = isConnected;
    // A widget the skin has not made is null and is passed over, so this may run before loadSkin.
    for (auto* component : { static_cast<juce::Component*> (autoAudition.get()), static_cast<juce::Component*> (auditionToLabel.get()), static_cast<juce::Component*> (scratchpadLabel.get()) })
        if (component != nullptr)
            component->setEnabled (isConnected);
    if (scratchpadDropdown != nullptr)
    {
        scratchpadDropdown->setEnabled (isConnected);
        scratchpadDropdown->setAlpha (isConnected ? 1.0f : ZEBDrawableButton::dimmedAlpha);
    }
}

void BrowseDialog::setAuditionScratchpad (int index)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The index counts from 0, and a negative one becomes 0. Without an identified unit this lower
    // limit is the only one.
    auditionScratchpad = juce::jmax (0, index);
    DeviceInfo device;
    // With 4 pads, index 9 becomes 3 and the label reads "Scratch Pad 4". The inner jmax keeps the
    // upper limit at 0 when the count is 0, where it would otherwise be -1.
    if (unit.getDeviceInfo (device))
        auditionScratchpad = juce::jmin (auditionScratchpad, juce::jmax (0, getScratchPadCount (device.modelByte, &device) - 1));
    if (scratchpadLabel != nullptr)
        scratchpadLabel->setText (scratchPadText + juce::String (auditionScratchpad + 1), juce::dontSendNotification);
}

const BrowseDialogThread::Entry* BrowseDialog::findEntry (ScrollableListCell& cell) const
{
    // A cell past the last entry shows no name and stands for no file.
    juce::String number, name;
    cell.getTexts (number, name);
    // Searches all of items, not just the entries the current filter shows.
    const auto entry = std::find_if (items.begin(), items.end(), [&cell] (const auto& item)
                                     { return item->id == cell.getId(); });
    // A matching id is not enough: a blank cell whose id equals that of "Cab 1" shows another name
    // and gives null. The pointer returned belongs to items and is good only until the next scan
    // replaces them.
    return entry != items.end() && (*entry)->name == name ? entry->get() : nullptr;
}

juce::Array<juce::File> BrowseDialog::getSelectedFiles()
{
    juce::Array<juce::File> files;
    if (list == nullptr)
        return files;
    juce::Array<ScrollableListCell*> cells;
    list->getSelectedCells (cells);
    // Blank cells within the selection have no entry and add no file.
    for (auto* cell : cells)
        if (auto* entry = findEntry (*cell))
            files.add (entry->file);
    return files;
}

void BrowseDialog::mouseDown (const juce::MouseEvent& event)
{
    // The dialog hears presses on itself and on several labels, so the original component tells
    // which one was meant. Without a unit the menu stays shut.
    if (connected && scratchpadLabel != nullptr && event.originalComponent == scratchpadLabel.get())
        host.showScratchpadMenu (scratchpadLabel.get(), this);
}

// Scanning -------------------------------------------------------------------------

void BrowseDialog::chooseFolder()
{
    // The chooser may answer after the browser has gone; the safe pointer is then null and the
    // answer is dropped.
    juce::Component::SafePointer<BrowseDialog> self (this);
    FileChoosers::open ({ ChooserRequest::Kind::folder, "Select a folder.", juce::File (preferences.browseDir), {} },
                        [self] (const juce::Array<juce::File>& chosen)
                        {
                            // getFirst on an empty choice gives a default File, which ends here
                            // and leaves the remembered folder as it was.
                            const auto folder = chosen.getFirst();
                            if (self == nullptr || folder == juce::File())
                                return;
                            self->preferences.browseDir = folder.getFullPathName();
                            self->startScan (folder.getFullPathName());
                        });
}

void BrowseDialog::startScan (const juce::String& folder)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // A request during a running scan is dropped before anything changes, so the thread's folder
    // is not replaced under it.
    if (scanThread.isThreadRunning())
        return;
    // Paired with hideWaitCursor in finishScan.
    juce::MouseCursor::showWaitCursor();
    setScanning (true);
    if (progressBar != nullptr)
        progressBar->setTextToDisplay (processingText);
    // Folder and flag are set before the thread starts. A flag still true from the last scan would
    // make timerCallback skip its extra poll at the end.
    scanThread.setFolder (folder);
    scanEndSeen = false;
    scanThread.startThread();
    startTimer (scanTimerId, scanPollMs);
}

void BrowseDialog::setScanning (bool scanning)
{
    if (instructionsLabel != nullptr)
        instructionsLabel->setVisible (! scanning);
    if (progressBar != nullptr)
        progressBar->setVisible (scanning);
    if (cancelButton != nullptr)
        cancelButton->setVisible (scanning);
    // After a scan the list and the browse button come back in any case, Auto only while a unit is
    // linked.
    for (auto* component : { static_cast<juce::Component*> (list.get()), static_cast<juce::Component*> (browseButton.get()), static_cast<juce::Component*> (autoAudition.get()) })
        if (component != nullptr)
            component->setEnabled (! scanning && (component != autoAudition.get() || connected));
}

void BrowseDialog::timerCallback (int timerId)
{
    if (timerId != scanTimerId)
        return;
    if (scanThread.isThreadRunning())
    {
        if (progressBar != nullptr)
            progressBar->setTextToDisplay (scanThread.getCurrentFileName());
    }
    else if (! scanEndSeen)
    {
        // The first poll that finds the thread stopped only changes the text and returns, which
        // lets the bar repaint before finishScan holds the message thread. With polls every 100
        // ms, a scan that ends at 250 ms is noticed at 300 and finished at 400.
        scanEndSeen = true;
        if (progressBar != nullptr)
            progressBar->setTextToDisplay (processingText);
    }
    else
        finishScan();
}

// A cancelled scan ends here too: the cancel button only calls scanThread.cancel, and the polls
// then find the thread stopped.
void BrowseDialog::finishScan()
{
    // Stopped first, so that no later poll finishes the same scan again.
    stopTimer (scanTimerId);
    items.clear();
    if (list != nullptr)
        list->setItems ({});
    // Emptied to agree with the empty filter text used for the new entries below.
    if (searchField != nullptr)
        searchField->setValueText ({});
    // Taken only after the polls have seen the thread stop, so it is no longer adding entries.
    scanThread.takeResults (items);
    applySearchFilter ({});
    setScanning (false);
    juce::MouseCursor::hideWaitCursor();
    // IRs in a folder the scan could not look into are missing from the
    // list: the user is told which folders, and why.
    if (const auto unsearched = scanThread.takeUnsearchedFolders(); ! unsearched.isEmpty())
        showBox (juce::MessageBoxIconType::WarningIcon, describeUnsearched (unsearched));
}

// Search ---------------------------------------------------------------------------

void BrowseDialog::applySearchFilter (const juce::String& text)
{
    if (list == nullptr)
        return;
    // Plain pointers in the order of items, which keep the ownership; the storage is reserved for
    // the case that every entry matches.
    juce::Array<ScrollableListItem*> shown;
    shown.ensureStorageAllocated ((int) items.size());
    for (auto& item : items)
        if (containsIgnoringCaseAndAccents (item->name, text))
            shown.add (item.get());
    // An empty list explains itself only when a search text emptied it; with no text it stays
    // blank.
    list->emptyListText = text.isEmpty() ? juce::String() : noMatchesText;
    list->setItems (shown);
}

void BrowseDialog::clearSearch()
{
    if (searchField != nullptr)
        searchField->setValueText ({});
    // Before the first scan, or after one that found nothing, there is nothing to filter again.
    if (! items.empty())
        applySearchFilter ({});
}

void BrowseDialog::searchFieldChanged()
{
    // The clear button stays beside the field while the user types: it is
    // what empties a search half typed.
    followToolSearchField (*searchField, nullptr, list.get(), [this] (const juce::String& text)
                           { applySearchFilter (text); });
}

// Auditions ---------------------------------------------------------------------------

bool BrowseDialog::isLiveMode() const
{
    return mix.isLiveMode();
}

void BrowseDialog::listChanged()
{
    const auto event = list->getEventCode();
    if (event == ZebScrollableListCtrl::activated)
        auditionSelected (true);
    else if (event == ZebScrollableListCtrl::selectionChanged)
        auditionSelected (false);
    else
        return;
    // Other list events have returned above, so they leave the focus where it is.
    focusToolList (list.get());
}

void BrowseDialog::auditionSelected (bool forced)
{
    // The list is disabled while busy, but this method is public and can be called without it.
    if (list == nullptr || busy)
        return;
    const bool autoOn = autoAudition != nullptr && autoAudition->getToggleState() != 0;
    if (! forced && ! autoOn)
        return;
    // Nothing reaches the unit while live mode is on: Auto goes off with one warning.
    if (isLiveMode())
    {
        // With Auto off, the next plain selection returns at the check above and brings no second
        // warning.
        if (autoOn)
            autoAudition->setToggleState (0);
        if (forced || autoOn)
            showBox (juce::MessageBoxIconType::WarningIcon, liveModeWarning);
        return;
    }
    DeviceInfo device;
    if (! unit.getDeviceInfo (device))
    {
        // A chosen row says why nothing plays; a selection with Auto left on
        // by a unit that has since gone stays quiet.
        if (forced)
            showBox (juce::MessageBoxIconType::InfoIcon, needsUnitText);
        return;
    }
    // Of several selected entries only the first is auditioned, and blank cells before it are
    // passed over.
    if (auto* cell = list->getFirstSelectedNonEmptyCell())
        if (auto* entry = findEntry (*cell))
            auditionFile (entry->file.getFullPathName());
}

void BrowseDialog::auditionFile (const juce::String& path)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Shared because records holds plain pointers into the loader, and the copy in the callback
    // keeps them valid after this method has returned.
    auto loader = std::make_shared<IRBatchLoader> (juce::StringArray { path });
    // Reads the file here on the message thread, so the window waits until it is loaded.
    loader->loadAllFiles();
    juce::Array<IRRecord*> records;
    loader->getRecords (records);
    // A file that failed says why; a stereo file asks which channel to audition.
    // The loader holds the record until the notice has closed.
    ImportNotification (ImportNotification::Kind::audition).show (records, [self = juce::Component::SafePointer<BrowseDialog> (this), loader, records]
                                                                  {
                                                                      // Nothing is sent when the browser has closed
                                                                      // meanwhile or the file failed to load.
                                                                      if (self != nullptr && records.size() == 1 && records[0]->ok)
                                                                          self->auditionRecord (*records[0]); });
}

void BrowseDialog::auditionRecord (const IRRecord& record)
{
    // Read after the notice, which may have stayed open while the unit changed.
    DeviceInfo device;
    SystemInfo system;
    if (! unit.getDeviceInfo (device))
        return;
    // System info is optional: without it the encoder gets null and the audition goes on, whereas
    // missing device info has already ended it.
    const bool hasSystem = unit.getSystemInfo (system);
    // One audition sends one block, so any preference other than lumaspan goes out as standard.
    const auto format = preferences.outputFormat == OutputFormat::lumaspan ? OutputFormat::lumaspan : OutputFormat::standard;
    const auto mode = preferences.defaultProcessingMode;

    IRDataBlock block;
    juce::MemoryBlock image;
    if (! auditionBlockMaker.makeBlock (record, mode, format, block))
        return;
    // sendSyxImage is given a pointer and no length, so an image shorter than the connected
    // model's size must be stopped here.
    if (! encodeIRBlockToSyx (block, LocationKind::scratchPad, auditionScratchpad, device, hasSystem ? &system : nullptr, image)
        || (int) image.getSize() < getSyxImageSize (unit.getConnectedModel()))
        return;
    mix.sendSyxImage (static_cast<const juce::uint8*> (image.getData()));
}

void BrowseDialog::autoAuditionClicked()
{
    const bool on = autoAudition->getToggleState() != 0;
    if (isLiveMode())
    {
        // The click has already changed the toggle, so refusing it means setting it back.
        if (on)
            autoAudition->setToggleState (0);
        showBox (juce::MessageBoxIconType::WarningIcon, liveModeWarning);
        return;
    }
    // Starts reading the preset and returns; presetRead opens the setup once the reading is over.
    if (on && host.shouldShowEasySetup())
        unit.startLoadPreset();
}

// Events -------------------------------------------------------------------------------

void BrowseDialog::setBusy (bool isBusy)
{
    // deviceTransfersChanged calls this only when the state changes, which keeps the calls that
    // show and hide the wait cursor in pairs.
    busy = isBusy;
    if (list != nullptr)
        list->setEnabled (! isBusy);
    if (isBusy)
        juce::MouseCursor::showWaitCursor();
    else
        juce::MouseCursor::hideWaitCursor();
}

void BrowseDialog::deviceLinkChanged()
{
    setConnected (activity.isLinked());
}

void BrowseDialog::deviceTransfersChanged()
{
    const bool waiting = activity.isSending() || activity.isReadingPreset();
    // When a send ends as a preset read begins, waiting stays true and nothing is done.
    if (waiting != busy)
        setBusy (waiting);
}

void BrowseDialog::presetRead()
{
    // The host reads the block setup first, so the easy setup opens on current values.
    host.readCabBlockSetup();
    host.showCabEasySetup();
}

void BrowseDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The source may be the list, the search field or a painted button; the drawable buttons
    // report to buttonClicked instead.
    if (list != nullptr && source == list.get())
        listChanged();
    else if (searchField != nullptr && source == searchField.get())
        searchFieldChanged();
    else if (auto* button = dynamic_cast<ZEBPaintedButton*> (source))
    {
        // A painted button's other events (its focus, a right click) choose nothing.
        if (button->getEventCode() != ZEBEffectParam::clicked)
            return;
        if (button == browseButton.get())
            chooseFolder();
        else if (button == cancelButton.get())
            scanThread.cancel();
        else if (button == autoAudition.get())
            autoAuditionClicked();
    }
}

void BrowseDialog::buttonClicked (juce::Button* button)
{
    if (button == clearSearchButton.get())
    {
        clearSearch();
        // The press took the focus from the field, so it is handed to the list.
        focusToolList (list.get());
    }
    else if (button == autoAuditionQuestion.get())
        showBox (juce::MessageBoxIconType::InfoIcon, autoAuditionHelp);
    else if (button == closeBrowser.get())
        host.showMixerView (true);
}

void BrowseDialog::paint (juce::Graphics& g)
{
    // The dialog is not opaque, so without a valid image whatever lies behind it shows through.
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);
}
