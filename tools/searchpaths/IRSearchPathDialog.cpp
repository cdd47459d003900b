/*
 * Edits the list of folders searched for IRs, working on a copy until OK. loadPaths splits the
 * preference string into paths, the buttons, drops and in-place renames change that array, and
 * writePaths joins it again. The list control only mirrors the array: position i in one is
 * position i in the other, and rebuildList restores this after a change of order or length. Cancel
 * leaves the search paths in the preferences as they were.
 */
#include "tools/searchpaths/IRSearchPathDialog.h"

#include "app/boxes/AlertBoxes.h"
#include "app/boxes/FileChoosers.h"
#include "app/ground/AppPreferences.h"
#include "base/ThreadCheck.h"
#include "tools/searchpaths/IRSearchThread.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBMultiLineLabelComponent.h"
#include "widgets/list/ZebScrollableListCtrl.h"
#include "widgets/skin/SkinManager.h"

namespace
{
const char* const helpText =
    "IR Search Paths are used in conjunction with Tavrin 3 sessions. The search paths are used to try and locate IRs "
    "on your computer when you load a session.\n\n"
    "For example, you may open a session made on another computer that uses IRs from a cab pack you have installed "
    "on yours. Set a search path to the folder where that pack was installed, and Tavrin will locate and load its "
    "IRs automatically.";
} // namespace

IRSearchPathDialog::IRSearchPathDialog (const ToolBasics& basics)
    : preferences (basics.preferences), skinManager (basics.skin)
{
    loadSkin();
}

IRSearchPathDialog::~IRSearchPathDialog()
{
    // Unregistered while the list and this listener both still exist.
    if (list != nullptr)
        list->removeChangeListener (this);
}

void IRSearchPathDialog::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void IRSearchPathDialog::loadPaths()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Adds to what paths already holds instead of replacing it, so the call belongs once, after
    // construction.
    paths.addArray (IRSearchThread::splitSearchPaths (preferences.irSearchPaths));
    rebuildList();
}

// Skin -------------------------------------------------------------------------

const SkinTable<IRSearchPathDialog>& IRSearchPathDialog::skinTable()
{
    using D = IRSearchPathDialog;
    using K = SkinKind;
    static const SkinTable<D> table {
        "IRSearchPathSkin",
        {
            { "addPath", K::button, &D::addButton },
            { "removePath", K::button, &D::removeButton },
            { "movePathUp", K::button, &D::upButton },
            { "movePathDown", K::button, &D::downButton },
            { "editPath", K::button, &D::editButton },
            { "OkayButton", K::button, &D::okButton, "OK" },
            { "CancelButton", K::button, &D::cancelButton, "Cancel" },
            { "descriptionLabel", K::squeezedLabel, &D::descriptionLabel, "IR Search Paths" },
            { "helpLabel", K::multiLineLabel, &D::helpLabel, helpText },
            { "scrollableList", K::list, &D::list, nullptr, [] (D& d, auto&, auto&)
              {
                  // A multiple selection lets remove, move and edit act on a group. In-place
                  // renaming reports back through changeListenerCallback.
                  d.list->enableMultipleSelection();
                  d.list->setRenameEnabled (true);
              } },
        },
    };
    return table;
}

void IRSearchPathDialog::loadSkin()
{
    backgroundColour = bindSizedSkin (*this, &skinManager, skinTable()).backgroundColour.value_or (juce::Colour());
}

void IRSearchPathDialog::rebuildList (const juce::Array<int>& selected)
{
    if (list == nullptr)
        return;

    // The list takes parallel arrays, one element per path; these rows have a blank number, id 0
    // and no italics.
    juce::StringArray numbers;
    juce::Array<juce::uint16> ids;
    juce::Array<bool> italics;
    for (int i = 0; i < paths.size(); ++i)
    {
        numbers.add ({});
        ids.add (0);
        italics.add (false);
    }
    list->setItemsFromArrays (numbers, paths, ids, italics);
    // The positions refer to the new order, so a caller that moves entries has to pass where they
    // ended up.
    for (auto index : selected)
        list->setCellSelected (index, true, false, true);
}

// Editing ----------------------------------------------------------------------

juce::Array<int> IRSearchPathDialog::getSelectedIndices() const
{
    juce::Array<int> selected;
    if (list == nullptr)
        return selected;
    // Bounded by both lengths, so each index returned is valid in the list and in paths. The
    // indices come out in ascending order, which moveSelected relies on.
    for (int position = 0; position < juce::jmin (list->getNumCells(), paths.size()); ++position)
        if (auto* cell = list->getCell (position); cell != nullptr && cell->isSelected())
            selected.add (position);
    return selected;
}

void IRSearchPathDialog::addPath (const juce::String& folder)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The semicolon separates entries in the stored string: "/irs/a;b" would come back as the two
    // entries "/irs/a" and "b".
    if (folder.containsChar (';'))
    {
        showErrorAlert (semicolonMessage);
        return;
    }
    // A folder already listed is ignored without a message.
    if (folder.isEmpty() || paths.contains (folder))
        return;
    paths.add (folder);
    // The new entry goes to the end, so the positions selected before the rebuild still name the
    // same folders.
    rebuildList (getSelectedIndices());
}

void IRSearchPathDialog::removeSelected()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The texts are gathered before anything is removed, since each removal shifts the indices
    // behind it. removeString takes out every equal entry, so duplicates go too.
    juce::StringArray removed;
    for (auto index : getSelectedIndices())
        removed.add (paths[index]);
    for (auto& folder : removed)
        paths.removeString (folder);
    rebuildList();
}

void IRSearchPathDialog::moveSelected (bool up)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    auto selected = getSelectedIndices();
    if (selected.isEmpty())
        return;
    // An entry already at the end it moves towards holds the whole group.
    if ((up && selected.getFirst() == 0) || (! up && selected.getLast() == paths.size() - 1))
        return;

    // The entry nearest the destination moves first, so no step disturbs an index still to be
    // used. With A B C D and B, C selected, down moves 2 to 3, then 1 to 2, giving A D B C.
    // Starting with B would put it at 2, where the next step would move it again and leave C
    // behind.
    juce::Array<int> moved;
    const auto step = up ? -1 : 1;
    for (int k = 0; k < selected.size(); ++k)
    {
        const auto index = selected[up ? k : selected.size() - 1 - k];
        paths.move (index, index + step);
        moved.add (index + step);
    }
    rebuildList (moved);
}

void IRSearchPathDialog::writePaths()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The only place that changes the stored search paths, reached from the OK button.
    preferences.irSearchPaths = paths.joinIntoString (";");
}

void IRSearchPathDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (list == nullptr || source != list.get())
        return;

    // The list sends one kind of change message for all its events; the code tells a rename about
    // to start from one that has finished.
    const auto code = list->getEventCode();
    if (code == ZebScrollableListCtrl::renameRequested)
        beginEdit();
    else if (code == ZebScrollableListCtrl::renamed)
        endEdit();
    list->repaint();
}

void IRSearchPathDialog::beginEdit()
{
    const auto selected = getSelectedIndices();
    // A rename concerns one cell, so an empty or multiple selection is ignored.
    if (selected.size() != 1)
        return;
    // Needs no null check, as getSelectedIndices returns only positions whose cell exists.
    list->getCell (selected.getFirst())->beginRename();
}

void IRSearchPathDialog::endEdit()
{
    const auto selected = getSelectedIndices();
    if (selected.size() != 1)
        return;

    const auto index = selected.getFirst();
    auto* cell = list->getCell (index);
    juce::String number, text;
    cell->getTexts (number, text);
    if (text.isEmpty())
        return;

    // The absolute-path test comes first because juce::File expects a full path; a relative text
    // never reaches its constructor.
    const auto typedFolderIsUsable = juce::File::isAbsolutePath (text) && juce::File (text).isDirectory();
    if (! typedFolderIsUsable || text.containsChar (';'))
    {
        // A usable folder gets here only because of a semicolon, so that flag alone picks the
        // message.
        showErrorAlert (typedFolderIsUsable ? semicolonMessage : missingFolderMessage);
        // paths has not been changed yet, so it still holds the text to put back into the cell.
        cell->setTexts (number, paths[index]);
        return;
    }
    // The cell already shows the typed text, so the list needs no rebuild.
    paths.set (index, text);
}

// Buttons and drops ------------------------------------------------------------

void IRSearchPathDialog::buttonClicked (juce::Button* button)
{
    if (button == addButton.get())
        chooseFolderToAdd();
    else if (button == removeButton.get())
        removeSelected();
    else if (button == upButton.get() || button == downButton.get())
        moveSelected (button == upButton.get());
    else if (button == editButton.get())
        chooseFolderForSelected();
    else if (button == okButton.get())
    {
        // Stored before the modal state ends, so whoever waits for the result finds the new paths
        // in place.
        writePaths();
        endModalState (1);
    }
    else if (button == cancelButton.get())
        endModalState (0);
}

void IRSearchPathDialog::chooseFolderToAdd()
{
    const auto start = juce::File (preferences.tools.irSearchPathBrowseDir);
    juce::Component::SafePointer<IRSearchPathDialog> self (this);
    FileChoosers::open ({ ChooserRequest::Kind::folder, "Choose folder...", start, {} },
                        [self] (const juce::Array<juce::File>& chosen)
                        {
                            const auto folder = chosen.getFirst();
                            // A default File means the chooser was cancelled, and a null self that
                            // the dialog has closed meanwhile.
                            if (self == nullptr || folder == juce::File())
                                return;
                            // Remembered even when addPath then refuses the folder as a duplicate
                            // or for a semicolon.
                            self->preferences.tools.irSearchPathBrowseDir = folder.getFullPathName();
                            self->addPath (folder.getFullPathName());
                        });
}

void IRSearchPathDialog::chooseFolderForSelected()
{
    // Two copies of the selection: editsLeft shrinks as choosers open, while editSelection stays
    // whole so that each rebuild can select the same rows again. With rows 0 and 2 selected, the
    // first chooser is for 0 and leaves 2 waiting.
    editSelection = getSelectedIndices();
    editsLeft = editSelection;
    chooseFolderForNextEdit();
}

void IRSearchPathDialog::chooseFolderForNextEdit()
{
    // Ends the chain of choosers.
    if (editsLeft.isEmpty())
        return;

    // One chooser at a time, in list order; a cancelled one skips its entry.
    const auto index = editsLeft.removeAndReturn (0);
    // The entry's text is kept along with its index, because the list may change while the chooser
    // is open. The new folder is stored only if that index still holds this text.
    const auto before = paths[index];
    juce::Component::SafePointer<IRSearchPathDialog> self (this);
    FileChoosers::open ({ ChooserRequest::Kind::folder, "Choose folder...", juce::File (before), {} },
                        [self, index, before] (const juce::Array<juce::File>& chosen)
                        {
                            // A cancelled chooser gives an empty path, which changes nothing but
                            // still lets the chain go on.
                            const auto folder = chosen.getFirst().getFullPathName();
                            if (self == nullptr)
                                return;
                            if (folder.containsChar (';'))
                                showErrorAlert (semicolonMessage);
                            else if (folder.isNotEmpty() && self->paths[index] == before)
                            {
                                self->paths.set (index, folder);
                                self->rebuildList (self->editSelection);
                            }
                            // The next chooser opens once this one has let go.
                            juce::MessageManager::callAsync ([self]
                                                             {
                                                                   // Checked again, since the dialog may close between
                                                                   // posting this call and running it.
                                                                   if (self != nullptr)
                                                                       self->chooseFolderForNextEdit(); });
                        });
}

void IRSearchPathDialog::filesDropped (const juce::StringArray& files, int x, int y)
{
    // Only a drop inside the list's bounds counts.
    if (list == nullptr || ! list->getBounds().contains (x, y) || files.isEmpty())
        return;

    // Sorted in a copy, with case taken into account, so the folders are added in name order
    // whatever order the drop gave. Dropped files are skipped, and each folder passes addPath's
    // own checks.
    auto sorted = files;
    sorted.sort (false);
    for (auto& name : sorted)
        if (juce::File::isAbsolutePath (name) && juce::File (name).isDirectory())
            addPath (name);
}

void IRSearchPathDialog::endModalState (int result)
{
    // Outside a dialog window there is no modal state to leave, and the call does nothing.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}
