/*
 * Checks the metadata dialog in its two layouts: the editor, which exchanges an array of texts
 * indexed by field id, and the name generator, which builds a cab name and a file name from ticked
 * rows. Most tests go through Editor, which skins a dialog and reads its rows and previews. The
 * generator is filled by prepareNameGenerator before its names are read; its previews show the
 * iteration letter and the extension, while collectGeneratedNames returns the bare names with the
 * iteration entry beside them. The last test shows both layouts as panels and closes them by OK
 * and by Cancel.
 */
#include "tools/capture/IRMetaDataDlg.h"

#include "tests/tools/ToolTestSupport.h"
#include "tests/widgets/FrameworkLight.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

namespace
{
struct Editor
{
    explicit Editor (int layout) : dialog (layout) { dialog.loadSkin (&skin.skin); }

    // The id must have a row in the loaded layout, since the row is handed out as a reference.
    MetaCtrlRow& row (int metaId)
    {
        auto* found = dialog.findRow (metaId);
        EXPECT_NE (found, nullptr) << metaId;
        return *found;
    }

    // What the name generator's previews show, extension and iteration included.
    juce::String shownFileName() { return findChildComponent<juce::TextEditor> (dialog, "labelFileName")->getText(); }
    juce::String shownCabName() { return findChildComponent<juce::Label> (dialog, "labelCabName")->getText(); }
    /** The names the generator hands over, without extension or iteration. */
    std::pair<juce::String, juce::String> generatedCabAndFileName()
    {
        // Only the two names are wanted here; the entries and the iteration are required outputs
        // and are dropped.
        std::vector<MetaValueEntry> entries;
        juce::String cabName, fileName;
        MetaValueEntry iteration;
        dialog.collectGeneratedNames (entries, cabName, fileName, iteration);
        return { cabName, fileName };
    }

    // Declared before the dialog, which is given a pointer to it: the skin is built first and
    // destroyed last.
    ProgramSkin skin;
    IRMetaDataDlg dialog;
};

// The file tick comes before the cab tick: entry (2, "Green Back", 1, 0) offers the value to the
// file name but not to the cab name.
MetaValueEntry entry (int id, const juce::String& value, int file, int cab)
{
    MetaValueEntry e;
    e.id = id;
    e.value = value;
    e.file = file;
    e.cab = cab;
    return e;
}
} // namespace

TEST (IRMetaDataDlg, RowsWithValuesOfferThemAndTypedTextOnlyWithOther)
{
    Editor editor (IRMetaDataDlg::editorLayout);
    EXPECT_EQ (editor.dialog.getNumRows(), 12);

    auto* count = editor.row (6).getValueCombo();
    ASSERT_NE (count, nullptr);
    EXPECT_EQ (count->getNumItems(), 4);
    // JUCE keeps item id 0 for "nothing selected", so the ids run one above the index, from 1 to
    // 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (count->getItemId (i), i + 1);
    EXPECT_TRUE (count->isTextEditable());
    EXPECT_EQ (count->getText(), "1");

    // This row is a combo box too, but its values are a closed list and it takes no typed text.
    auto* units = editor.row (12).getValueCombo();
    ASSERT_NE (units, nullptr);
    EXPECT_FALSE (units->isTextEditable());
    // A row without a list of values holds a label instead of a combo box, and in this layout it
    // has no tick box for the file name.
    EXPECT_NE (dynamic_cast<juce::Label*> (editor.row (2).getValueControl()), nullptr);
    EXPECT_EQ (editor.row (2).getFileToggle(), nullptr);
}

TEST (IRMetaDataDlg, ExchangesTheSlotsValuesAndLeavesFieldsWithoutARow)
{
    Editor editor (IRMetaDataDlg::editorLayout);
    MetadataEditorPanel::Values in;
    for (int id = 0; id < MetadataEditorPanel::numValues; ++id)
        in[(size_t) id] = "v" + juce::String (id);
    in[9] = ""; // Mic Position: its first value
    in[10] = "  Tilted  "; // no item: shown as typed, trimmed
    editor.dialog.setValues (in);

    MetadataEditorPanel::Values out;
    // The marker tells a field that getValues skipped from one that it wrote as empty.
    for (auto& value : out)
        value = "untouched";
    editor.dialog.getValues (out);
    EXPECT_EQ (out[9], "Cap");
    EXPECT_EQ (out[10], "Tilted");
    EXPECT_EQ (out[2], "v2");
    // These ids have no row in the editor layout, so the caller's own text stays, not the "v0" or
    // "v13" passed to setValues.
    for (int id : { 0, 13, 14, 15, 16 })
        EXPECT_EQ (out[(size_t) id], "untouched") << id;
}

TEST (IRMetaDataDlg, IdsOutsideTheFieldsMatchNoRow)
{
    SkinManager skin;
    auto result = juce::Result::ok();
    skin.loadFromMemory (result,
                         "<SKIN skinEngineVersion=\"3.0\" skin=\"test.zip\"><IRMetaDataDlg-Edit width=\"100\" height=\"100\">"
                         "<MetaCtrl metaId=\"-1\" name=\"Negative\"/><MetaCtrl metaId=\"17\" name=\"Seventeen\"/>"
                         "<MetaCtrl metaId=\"99\" name=\"Large\"/></IRMetaDataDlg-Edit></SKIN>",
                         3.0);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    IRMetaDataDlg dialog (IRMetaDataDlg::editorLayout);
    dialog.loadSkin (&skin);
    EXPECT_EQ (dialog.getNumRows(), 3);
    // Ids -1, 17 and 99 do have rows here, as the count of 3 shows, yet they cannot be looked up;
    // 0 and 16 have no row in this skin.
    for (int id : { -1, 0, 16, 17, 99 })
        EXPECT_EQ (dialog.findRow (id), nullptr) << id;
}

TEST (IRMetaDataDlg, GeneratesNamesFromTheTickedValues)
{
    Editor editor (IRMetaDataDlg::nameGeneratorLayout);
    MetaValueEntry iteration;
    iteration.value = "B";
    iteration.cab = 0;
    iteration.file = 1;
    // Count 2 and size 12 join to "2x12" in both names, and "Green Back" is ticked for the file
    // name alone. The extension is passed without its dot, which the preview adds.
    editor.dialog.prepareNameGenerator ({ entry (6, "2", 1, 1), entry (5, "12", 1, 1), entry (2, "Green Back", 1, 0), entry (9, "", 0, 0) }, "wav", iteration);

    EXPECT_TRUE (editor.generatedCabAndFileName().first.startsWith ("2x12"));
    EXPECT_TRUE (editor.generatedCabAndFileName().second.startsWith ("2x12 Green Back"));
    EXPECT_TRUE (editor.shownFileName().endsWith (" B.wav")) << editor.shownFileName();
    EXPECT_FALSE (editor.shownCabName().endsWith (" B"));

    // A long name is cut to what the unit keeps, leaving room for the letter.
    const auto forty = juce::String::repeatedString ("abcd", 10);
    // Count and size go in empty and unticked, so the cab name is the 40-character value alone,
    // cut to 31. With no extension given, the preview falls back to ".syx".
    editor.dialog.prepareNameGenerator ({ entry (6, "", 0, 0), entry (5, "", 0, 0), entry (2, forty, 0, 1) }, "", iteration);
    EXPECT_EQ (editor.shownCabName(), forty.substring (0, 31));
    EXPECT_TRUE (editor.shownFileName().endsWith (".syx"));
    // The synchronous notification refreshes the preview before the next line reads it. The letter
    // takes two of the 31 characters, a space and "B", which leaves 29 for the value.
    findChildComponent<juce::ToggleButton> (editor.dialog, "Iteration Cab")->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (editor.shownCabName(), forty.substring (0, 29) + " B");

    std::vector<MetaValueEntry> collected;
    juce::String cabName, fileName;
    MetaValueEntry iterationOut;
    editor.dialog.collectGeneratedNames (collected, cabName, fileName, iterationOut);
    // The collected name keeps its 31 characters even with the letter ticked: the letter travels
    // apart in iterationOut, so joining the two later means shortening the name again.
    EXPECT_EQ (cabName, forty.substring (0, 31));
    EXPECT_EQ (iterationOut.cab, 1);
    EXPECT_EQ (iterationOut.value, "B");
    // Twelve entries come back although three went in.
    EXPECT_EQ (collected.size(), 12u);
}

TEST (IRMetaDataDlg, OkAcceptsAndCancelDoesNot)
{
    for (auto layout : { IRMetaDataDlg::editorLayout, IRMetaDataDlg::nameGeneratorLayout })
    {
        Editor editor (layout);
        int changes = 0;
        struct Counter : juce::ChangeListener
        {
            int& count;
            explicit Counter (int& c) : count (c) {}
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        } counter (changes);
        editor.dialog.addChangeListener (&counter);

        {
            // The inner scope takes the first panel down before the same dialog is shown in
            // another one.
            ShownToolPanel shown (editor.dialog, layout == IRMetaDataDlg::editorLayout ? "IR Metadata" : "Auto Generate IR Name");
            EXPECT_TRUE (ReferenceImage::matches (shown.snapshot(), layout == IRMetaDataDlg::editorLayout ? "ir-metadata" : "ir-name-generator"));
            EXPECT_TRUE (FrameworkLight::isSkinned (shown.snapshot()));
            // triggerClick only posts the click, so the result and the change count are waited for
            // instead of being read at once.
            findChildButton (editor.dialog, "btnOkay")->triggerClick();
            EXPECT_EQ (shown.waitForResult(), 1);
            EXPECT_TRUE (editor.dialog.isAccepted());
            EXPECT_TRUE (runMessagesUntil ([&]
                                           { return changes == 1; },
                                           3000));
        }
        ShownToolPanel shown (editor.dialog, "IR Metadata");
        findChildButton (editor.dialog, "btnCancel")->triggerClick();
        EXPECT_EQ (shown.waitForResult(), 0);
        // The OK above left the dialog accepted, so this also shows that a later Cancel clears
        // that state.
        EXPECT_FALSE (editor.dialog.isAccepted());
        // The counter is destroyed before the editor, so it has to be unregistered while both
        // still exist.
        editor.dialog.removeChangeListener (&counter);
    }
}
