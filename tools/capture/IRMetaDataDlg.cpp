/*
 * Builds a form of metadata rows from a skin section and moves values between those rows and its
 * callers. Loading the skin has to come first, because values, ticks and previews all reach the
 * screen through the controls it creates. In the generator layout, edits and ticks come back
 * through the listener callbacks and lead to updatePreviews, which joins the names afresh from all
 * rows. The names handed out are the ones its last run stored; they lack the iteration suffix and
 * the extension, which appear only in the shown text. The iteration row is held apart from the
 * others, so lookups by id and the joining loop do not meet it.
 */
#include "tools/capture/IRMetaDataDlg.h"

#include "base/ThreadCheck.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/skin/SkinManager.h"

namespace
{
constexpr const char* editorSection = "IRMetaDataDlg-Edit";
constexpr const char* nameGeneratorSection = "IRMetaDataDlg-IRCapture";
// The rows' look comes from these elements of either section.
constexpr const char* rowLookTag = "Definition";

// The toggle must exist; callers test for null first, since rows of the editor layout have none.
int toCheck (const juce::ToggleButton* toggle)
{
    return toggle->getToggleState() ? 1 : 0;
}

// A stored check has three states: -1 means never set and takes the row's default, 1 ticks the
// box, and anything else clears it. With a default of true, -1 gives a tick and 0 gives none. A
// row without toggles is skipped.
void setToggle (juce::ToggleButton* toggle, int check, bool whenUnset)
{
    if (toggle != nullptr)
        toggle->setToggleState (check == -1 ? whenUnset : check == 1, juce::sendNotification);
}
} // namespace

IRMetaDataDlg::IRMetaDataDlg (int layoutToUse) : layout (layoutToUse) {}

IRMetaDataDlg::~IRMetaDataDlg() = default;

// Skin -------------------------------------------------------------------------

const SkinTable<IRMetaDataDlg>& IRMetaDataDlg::skinTable (int layout)
{
    using D = IRMetaDataDlg;
    using K = SkinKind;
    // Both tables take copies of these two rows. The tables are static and built on the first
    // call, so the returned reference stays valid for later callers.
    const std::vector<SkinRow<D>> buttons {
        { "btnOkay", K::button, &D::okButton, "OK" },
        { "btnCancel", K::button, &D::cancelButton, "Cancel" },
    };
    static const SkinTable<D> editor { editorSection, buttons };
    static const SkinTable<D> nameGenerator {
        nameGeneratorSection,
        {
            { "labelFileCheckBox", K::plainLabel, &D::fileTickLabel },
            { "labelCabCheckBox", K::plainLabel, &D::cabTickLabel },
            { "Iteration", K::record, {}, nullptr, [] (D& d, auto& s, auto& e)
              { d.iteration = d.buildRow (s.readMetaRowProperties (e), true); } },
            { "labelFileNamePreview", K::plainLabel, &D::fileNamePreviewLabel },
            { "labelFileName", K::record, {}, nullptr, [] (D& d, auto& s, auto& e)
              { d.makeFileNameField (s.readPlainLabelProperties (e)); } },
            { "labelCabNamePreview", K::plainLabel, &D::cabNamePreviewLabel },
            { "labelCabName", K::plainLabel, &D::cabNameLabel },
            buttons[0],
            buttons[1],
        },
    };
    // Any layout number other than nameGeneratorLayout gets the editor's table.
    return layout == nameGeneratorLayout ? nameGenerator : editor;
}

const SkinTable<MetaRowLook>& IRMetaDataDlg::rowSkinTable (int layout)
{
    using L = MetaRowLook;
    using K = SkinKind;
    // Label and value looks are common to both layouts; only the generator's table adds the looks
    // of the two tick boxes.
    const std::vector<SkinRow<L>> fields {
        { "labelField", K::record, &L::label },
        { "labelValue", K::record, &L::value },
    };
    static const SkinTable<L> editor { editorSection, fields, rowLookTag };
    static const SkinTable<L> nameGenerator {
        nameGeneratorSection,
        {
            { "toggleFilename", K::record, &L::fileToggle },
            { "toggleCabname", K::record, &L::cabToggle },
            fields[0],
            fields[1],
        },
        rowLookTag,
    };
    return layout == nameGeneratorLayout ? nameGenerator : editor;
}

void IRMetaDataDlg::loadSkin (const SkinManager* skinManager)
{
    // Without the section nothing is built, and the form stays empty.
    const auto* section = SkinBuild::findSection (skinManager, skinTable (layout).section);
    if (section == nullptr)
        return;
    // The rows take their look from the section first, and stand below its widgets.
    bindRecords (look, *skinManager, *section, rowSkinTable (layout));
    // Rows are appended without clearing the list, so this is meant to run once per form; a second
    // call would add every row again.
    for (auto* element : section->getChildWithTagNameIterator ("MetaCtrl"))
        rows.push_back (buildRow (skinManager->readMetaRowProperties (*element), false));
    // This step also builds the iteration row through the table's record function, and that row
    // reads look as well. It therefore depends on the looks having been bound above.
    backgroundColour = bindSizedSkin (*this, skinManager, skinTable (layout)).backgroundColour.value_or (juce::Colour());
    updatePreviews();
}

// The form registers itself as listener for buttons, labels and combo boxes alike, which is how
// each row's edits reach updatePreviews. Tick boxes are made only in the generator layout.
std::unique_ptr<MetaCtrlRow> IRMetaDataDlg::buildRow (const MetaRowSkinProperties& skin, bool isIteration)
{
    auto row = std::make_unique<MetaCtrlRow> (skin, isIteration);
    row->build (*this, look, layout == nameGeneratorLayout, this, this, this);
    return row;
}

void IRMetaDataDlg::makeFileNameField (const PlainLabelSkinProperties& skin)
{
    // The generated file name wraps onto a second line where a label would cut it.
    fileNameEditor = std::make_unique<juce::TextEditor> (skin.name);
    // Font and text colour are set before the text, because a TextEditor gives them to text as it
    // is inserted.
    fileNameEditor->setBounds (skin.bounds);
    fileNameEditor->setFont (skin.font);
    fileNameEditor->setMultiLine (true, false);
    fileNameEditor->setReadOnly (true);
    fileNameEditor->setCaretVisible (false);
    fileNameEditor->setScrollbarsShown (false);
    fileNameEditor->setWantsKeyboardFocus (false);
    // Without this the field would show the text cursor over text that cannot be edited.
    fileNameEditor->setMouseCursor (getMouseCursor());
    fileNameEditor->setColour (juce::TextEditor::textColourId, skin.textColour);
    // With background, outlines and shadow transparent, the editor looks like one of the labels
    // beside it.
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        fileNameEditor->setColour (id, juce::Colours::transparentBlack);
    fileNameEditor->setText (skin.text);
    addAndMakeVisible (*fileNameEditor);
}

void IRMetaDataDlg::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void IRMetaDataDlg::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}

// Values -----------------------------------------------------------------------

MetaCtrlRow* IRMetaDataDlg::findRow (int metaId) const
{
    // The first row with the id wins. Rows whose id was rejected all carry noMetaId, and the
    // second test keeps them from being found by it.
    for (auto& row : rows)
        if (row->getMetaId() == metaId && metaId != MetaCtrlRow::noMetaId)
            return row.get();
    return nullptr;
}

// Ids without a row in this skin are skipped, so their values are not shown.
void IRMetaDataDlg::setValues (const Values& values)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    for (int id = 0; id < numValues; ++id)
        if (auto* row = findRow (id))
            row->setValue (values[(size_t) id], juce::sendNotification);
}

// Only values that have a row are overwritten. A caller who passes in the original set keeps the
// strings this form does not show.
void IRMetaDataDlg::getValues (Values& values) const
{
    for (int id = 0; id < numValues; ++id)
        if (auto* row = findRow (id))
            values[(size_t) id] = row->getValue();
}

// Name generator ---------------------------------------------------------------

void IRMetaDataDlg::applyEntries (const std::vector<MetaValueEntry>& entries)
{
    for (auto& entry : entries)
        if (auto* row = findRow (entry.id))
        {
            // Ticks and value go in with notifications, so listeners hear of each change as if the
            // user had made it.
            setToggle (row->getFileToggle(), entry.file, row->getDefaultCheckFile());
            setToggle (row->getCabToggle(), entry.cab, row->getDefaultCheckCab());
            row->setValue (entry.value, juce::sendNotification);
        }
}

// Merges the rows into the caller's list: a known id is updated in place, a new one is appended,
// and entries without a row here stay as they were.
void IRMetaDataDlg::collectEntries (std::vector<MetaValueEntry>& entries) const
{
    for (auto& row : rows)
    {
        auto found = std::find_if (entries.begin(), entries.end(), [&] (const MetaValueEntry& e)
                                   { return e.id == row->getMetaId(); });
        if (found == entries.end())
        {
            MetaValueEntry entry;
            entry.id = row->getMetaId();
            entry.name = row->getName();
            entries.push_back (entry);
            // Appending may move the vector's storage, so the iterator has to be taken again.
            found = entries.end() - 1;
        }
        if (row->getFileToggle() != nullptr)
            found->file = toCheck (row->getFileToggle());
        if (row->getCabToggle() != nullptr)
            found->cab = toCheck (row->getCabToggle());
        found->value = row->getValue();
    }
}

void IRMetaDataDlg::prepareNameGenerator (const std::vector<MetaValueEntry>& entries, const juce::String& extension, const MetaValueEntry& iterationEntry)
{
    // The extension ends up with a leading dot: "ir" becomes ".ir", ".ir" stays, and blank text
    // becomes ".syx".
    fileExtension = extension.trim();
    if (fileExtension.isEmpty())
        fileExtension = ".syx";
    else if (! fileExtension.startsWith ("."))
        fileExtension = "." + fileExtension;

    applyEntries (entries);
    if (iteration != nullptr)
    {
        // Unlike the rows, the iteration has no default to fall back on: only a stored 1 ticks the
        // box, and -1 leaves it clear.
        if (auto* toggle = iteration->getCabToggle())
            toggle->setToggleState (iterationEntry.cab == 1, juce::sendNotification);
        if (auto* toggle = iteration->getFileToggle())
            toggle->setToggleState (iterationEntry.file == 1, juce::sendNotification);
        if (auto* combo = iteration->getValueCombo())
            combo->setText (iterationEntry.value, juce::sendNotification);
    }
    // The same panel can be opened again, so an earlier OK must not count for this round.
    accepted = false;
    // Called directly because a ComboBox delivers its change message later, and the previews
    // should be right at once.
    updatePreviews();
    // A component can take the keyboard focus only while it is on screen, so nothing happens when
    // the form is prepared before its window opens.
    if (! rows.empty())
        if (auto* control = rows.front()->getValueControl(); control != nullptr && control->isShowing())
            control->grabKeyboardFocus();
}

// The names come from the last preview run, with the iteration left out of them; its ticks and
// value go back separately in iterationEntry, so the caller can add or advance it on its own.
void IRMetaDataDlg::collectGeneratedNames (std::vector<MetaValueEntry>& entries, juce::String& cabName, juce::String& fileName, MetaValueEntry& iterationEntry) const
{
    collectEntries (entries);
    cabName = previewCabName;
    fileName = previewFileName;
    if (iteration != nullptr)
    {
        if (iteration->getCabToggle() != nullptr)
            iterationEntry.cab = toCheck (iteration->getCabToggle());
        if (iteration->getFileToggle() != nullptr)
            iterationEntry.file = toCheck (iteration->getFileToggle());
        iterationEntry.value = iteration->getValue();
    }
}

juce::String IRMetaDataDlg::iterationSuffix() const
{
    if (iteration == nullptr || iteration->getValueCombo() == nullptr)
        return {};
    return iteration->getPreFix() + iteration->getValue();
}

// Joins prefix and value of each ticked row, in row order, once for the file and once for the cab.
// With a prefix of one space and the values "Room" and "A" both ticked, the text is " Room A",
// trimmed to "Room A".
void IRMetaDataDlg::updatePreviews()
{
    if (layout != nameGeneratorLayout)
        return;

    juce::String fileName, cabName;
    for (auto& row : rows)
    {
        const auto value = row->getValue();
        // An empty value is skipped together with its prefix, so it leaves no stray separator in
        // the name.
        if (! row->hasToggles() || value.isEmpty())
            continue;
        if (row->getFileToggle()->getToggleState())
            fileName += row->getPreFix() + value;
        if (row->getCabToggle()->getToggleState())
            cabName += row->getPreFix() + value;
    }
    // Trimming before the cut below keeps a leading space from using up one of the 31 characters.
    fileName = fileName.trim();
    cabName = cabName.trim();
    const auto suffix = iterationSuffix();
    // Takes the getter of either tick box, so both previews share the same tests for a missing
    // iteration row or toggle.
    const auto iterationTicked = [this] (juce::ToggleButton* (MetaCtrlRow::*toggle)() const)
    { return iteration != nullptr && (iteration.get()->*toggle)() != nullptr && (iteration.get()->*toggle)()->getToggleState(); };

    if (fileNameEditor != nullptr)
    {
        previewFileName = fileName;
        // The text is set without a change message, as nothing here was typed by the user.
        fileNameEditor->setText (fileName + (iterationTicked (&MetaCtrlRow::getFileToggle) ? suffix : juce::String()) + fileExtension, false);
    }
    if (cabNameLabel != nullptr)
    {
        previewCabName = cabName.substring (0, maxCabNameLength);
        auto shown = previewCabName;
        if (iterationTicked (&MetaCtrlRow::getCabToggle))
        {
            // The name gives way to the suffix. With a suffix of 2 characters the room is 31 - 2 =
            // 29, so a 31-character name loses its last two, while one of 10 is kept whole and
            // shows as 12.
            const auto room = suffix.length() > maxCabNameLength ? maxCabNameLength : maxCabNameLength - suffix.length();
            shown = shown.substring (0, room) + suffix;
        }
        cabNameLabel->setText (shown, juce::dontSendNotification);
    }
}

// Events -----------------------------------------------------------------------

void IRMetaDataDlg::buttonClicked (juce::Button* button)
{
    // Tick boxes report here too and fall through to the last branch, which refreshes the
    // previews.
    if (button == okButton.get())
    {
        // Set before the change message goes out, since its receiver asks isAccepted. Cancel sends
        // no message at all.
        accepted = true;
        endModalState (1);
        sendChangeMessage();
    }
    else if (button == cancelButton.get())
    {
        accepted = false;
        endModalState (0);
    }
    else
        updatePreviews();
}

void IRMetaDataDlg::labelTextChanged (juce::Label*)
{
    updatePreviews();
}

void IRMetaDataDlg::comboBoxChanged (juce::ComboBox*)
{
    updatePreviews();
}

// The form is only the content of a window, so it looks upwards for the dialog that holds the
// modal state. Outside a DialogWindow this does nothing.
void IRMetaDataDlg::endModalState (int result)
{
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}
