/*
 * Tests the search path panel by starting it from a semicolon-separated setting, acting on its
 * list, and comparing the setting it writes back. Most checks go through the rig below: its
 * constructor loads the setting into the panel, and its helpers select rows and save the entries
 * as text again. Tests that need clicks, in-place typing or a modal result also put the panel on
 * screen and run the message loop, since those answers arrive as messages. Message boxes and
 * folder choosers are answered from the test itself.
 */
#include "tools/searchpaths/IRSearchPathDialog.h"
#include "app/ground/AppPreferences.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/app/ChooserDriver.h"
#include "tests/app/PanelRigParts.h"
#include "tests/tools/ToolTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "widgets/list/ZebScrollableListCtrl.h"

#include <gtest/gtest.h>

namespace
{
struct SearchPathPanel
{
    explicit SearchPathPanel (const juce::String& setting)
    {
        // The panel is already built when this body runs, so the setting has to be loaded into it
        // explicitly.
        preferences.irSearchPaths = setting;
        panel.loadPaths();
    }

    void select (std::initializer_list<int> rows)
    {
        for (int row : rows)
            panel.getList()->setCellSelected (row, true, false, false);
    }

    juce::String written()
    {
        // This saves the panel's entries into the preferences, so a test that checks for an
        // unsaved setting must read the preferences directly.
        panel.writePaths();
        return preferences.irSearchPaths;
    }

    ProgramSkin skin;
    AppPreferences preferences;
    KeptCommands commands;
    // Stays last: members are built in declaration order, and the panel is made from the three
    // above.
    IRSearchPathDialog panel { { preferences, skin.skin, commands } };
};

/** Waits for a shown folder chooser that starts at the folder, then picks
    another folder in it, or cancels it with none; false when none showed. */
bool answerChooserAt (const juce::File& start, const juce::File& pick)
{
    auto* chooser = waitForChooserAt (start, 3000);
    if (chooser == nullptr)
        return false;
    // A default-constructed File stands for "no choice" and cancels the chooser.
    if (pick == juce::File())
        chooser->closeButtonPressed();
    else
        chooseFolder (*chooser, pick);
    return true;
}
} // namespace

TEST (IRSearchPathDialog, ReadsAndWritesTheSettingUnchanged)
{
    // Empty entries, in the middle or after a trailing semicolon, have to survive the round trip
    // too.
    for (auto* setting : { "", "/a;/b", "/a;;/b;" })
    {
        SearchPathPanel p (setting);
        EXPECT_EQ (p.written(), setting);
    }
    SearchPathPanel p ("/first;/second");
    EXPECT_EQ (p.panel.getPaths(), juce::StringArray ("/first", "/second"));
}

TEST (IRSearchPathDialog, AddsAFolderOnceAndRefusesOneHoldingTheSeparator)
{
    BoxAnswerer boxes;
    SearchPathPanel p ("/music/irs");
    p.panel.addPath ("/music/irs");
    // Differs from the first entry only in case, so it counts as another folder and is added.
    p.panel.addPath ("/music/IRs");
    EXPECT_EQ (p.written(), "/music/irs;/music/IRs");

    p.panel.addPath ("/odd;name");
    EXPECT_TRUE (boxes.waitForText (IRSearchPathDialog::semicolonMessage));
    EXPECT_EQ (p.written(), "/music/irs;/music/IRs");
}

TEST (IRSearchPathDialog, MovesSelectedEntriesTogetherAndKeepsThemSelected)
{
    const struct
    {
        std::initializer_list<int> selected;
        bool up;
        const char* expected;
        juce::Array<int> selectedAfter;
    } cases[] = {
        { { 1, 2 }, true, "/b;/c;/a;/d;/e", { 0, 1 } },
        { { 1, 2 }, false, "/a;/d;/b;/c;/e", { 2, 3 } },
        { { 0, 2 }, true, "/a;/b;/c;/d;/e", { 0, 2 } }, // the first holds the group
        { { 4 }, false, "/a;/b;/c;/d;/e", { 4 } },
    };
    for (auto& c : cases)
    {
        SearchPathPanel p ("/a;/b;/c;/d;/e");
        p.select (c.selected);
        // Moving rows 1 and 2 up carries /b and /c past /a, and the selection follows to rows 0
        // and 1. With rows 0 and 2, row 0 has nowhere to go, so /c does not pass /b either.
        p.panel.moveSelected (c.up);
        EXPECT_EQ (p.written(), c.expected);
        EXPECT_EQ (p.panel.getSelectedIndices(), c.selectedAfter) << c.expected;
    }
}

TEST (IRSearchPathDialog, RemovesEveryEntryOfASelectedFolder)
{
    SearchPathPanel p ("/a;/b;/a;/c");
    // Only row 0 is selected, yet the /a in row 2 goes as well: removal matches the path, not the
    // row.
    p.select ({ 0 });
    p.panel.removeSelected();
    EXPECT_EQ (p.written(), "/b;/c");
}

TEST (IRSearchPathDialog, DropsAddFoldersOnlyOnTheList)
{
    juce::TemporaryFile folder ("dropped"), file ("file.txt");
    folder.getFile().createDirectory();
    file.getFile().create();
    // The plain file comes first, so the drop must skip it and still reach the folder.
    const juce::StringArray dropped (file.getFile().getFullPathName(), folder.getFile().getFullPathName());

    SearchPathPanel p ("");
    p.panel.filesDropped (dropped, 5, 5);
    EXPECT_EQ (p.written(), "");

    const auto onList = p.panel.getList()->getBounds().getCentre();
    p.panel.filesDropped (dropped, onList.x, onList.y);
    EXPECT_EQ (p.written(), folder.getFile().getFullPathName());
    folder.getFile().deleteRecursively();
}

TEST (IRSearchPathDialog, ATypedFolderThatDoesNotExistIsRefusedAndRestored)
{
    BoxAnswerer boxes;
    juce::TemporaryFile other ("other");
    other.getFile().createDirectory();
    SearchPathPanel p ("/a;/b");
    ShownToolPanel window (p.panel, "IR Search Paths");
    auto& list = *p.panel.getList();
    list.setCellSelected (1, true, true, false);

    const auto typeInto = [&] (const juce::String& text)
    {
        auto& label = list.getCell (1)->getRenameLabel();
        label.showEditor();
        // A failed ASSERT leaves only this lambda; the test itself carries on.
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        label.getCurrentTextEditor()->setText (text);
        // False keeps the typed text instead of discarding it.
        label.hideEditor (false);
        runMessagesUntil ([]
                          { return false; },
                          100);
    };
    typeInto ("/no/such/folder");
    EXPECT_TRUE (boxes.waitForText (IRSearchPathDialog::missingFolderMessage));
    juce::String number, shown;
    list.getCell (1)->getTexts (number, shown);
    EXPECT_EQ (shown, "/b");
    EXPECT_EQ (p.written(), "/a;/b");

    typeInto (other.getFile().getFullPathName());
    EXPECT_EQ (p.written(), "/a;" + other.getFile().getFullPathName());
    other.getFile().deleteRecursively();
}

TEST (IRSearchPathDialog, OkWritesAndCancelKeepsTheEditsForTheNextShowing)
{
    SearchPathPanel p ("/a");
    {
        ShownToolPanel shown (p.panel, "IR Search Paths");
        p.panel.addPath ("/b");
        findChildButton (p.panel, "CancelButton")->triggerClick();
        EXPECT_EQ (shown.waitForResult(), 0);
        // Read directly, because written() would itself save the cancelled edit.
        EXPECT_EQ (p.preferences.irSearchPaths, "/a");
    }
    ShownToolPanel shown (p.panel, "IR Search Paths");
    // Nothing reloads the paths between the showings, so /b comes from the panel's own kept list.
    EXPECT_EQ (p.panel.getPaths(), juce::StringArray ("/a", "/b"));
    p.select ({ 1 });
    EXPECT_TRUE (ReferenceImage::matches (shown.snapshot(), "ir-search-paths"));
    findChildButton (p.panel, "OkayButton")->triggerClick();
    EXPECT_EQ (shown.waitForResult(), 1);
    EXPECT_EQ (p.preferences.irSearchPaths, "/a;/b");
}

// Edit chooses each selected entry again in turn, one chooser after the
// other in list order; a cancelled chooser keeps its entry, and the
// selection stays.
TEST (IRSearchPathDialog, EditChoosesEverySelectedEntryAgainInTurn)
{
    juce::TemporaryFile base ("edit");
    const auto folder = [&base] (const char* name)
    {
        const auto f = base.getFile().getChildFile (name);
        f.createDirectory();
        return f;
    };
    const auto a = folder ("a"), b = folder ("b"), c = folder ("c"), d = folder ("d"), x = folder ("x"), z = folder ("z");
    SearchPathPanel p (juce::StringArray { a.getFullPathName(), b.getFullPathName(), c.getFullPathName(), d.getFullPathName() }.joinIntoString (";"));
    ShownToolPanel shown (p.panel, "IR Search Paths");
    // Row 2 is left out, so the choosers must skip from b to d.
    p.select ({ 0, 1, 3 });

    findChildButton (p.panel, "editPath")->triggerClick();
    EXPECT_TRUE (answerChooserAt (a, x));
    EXPECT_TRUE (answerChooserAt (b, {}));
    EXPECT_TRUE (answerChooserAt (d, z));
    // The last pick may reach the list after its chooser is answered, so wait for row 3, the last
    // to change.
    runMessagesUntil ([&p, &z]
                      { return p.panel.getPaths()[3] == z.getFullPathName(); },
                      3000);

    const juce::StringArray expected { x.getFullPathName(), b.getFullPathName(), c.getFullPathName(), z.getFullPathName() };
    EXPECT_EQ (p.panel.getPaths(), expected);
    EXPECT_EQ (p.panel.getSelectedIndices(), juce::Array<int> ({ 0, 1, 3 }));
    // The folder still holds subfolders, which a plain file delete would not remove.
    base.getFile().deleteRecursively();
}
