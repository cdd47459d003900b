/*
 * Checks how record tables are turned into popup menus, command lists and default key presses. The
 * menu-building tests flatten the resulting tree into a list of rows with their depth, so order
 * and nesting can be compared by index. Several tables carry records behind their end marker on
 * purpose: if one shows up in a result, the reader has run too far.
 */
#include "widgets/MenuTables.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr auto separator = MenuTableEntry::separator;
constexpr auto endOfTable = MenuTableEntry::endOfTable;
constexpr auto submenuStart = MenuTableEntry::submenuStart;
constexpr auto submenuEnd = MenuTableEntry::submenuEnd;

// The id 1001 stands twice, to show which record a lookup picks and that a command list keeps
// both. 1023 is the one disabled command, and 9999 must not turn up anywhere.
const MenuTableEntry outputFormatMenu[] = {
    { 1001, "Open Session...", "Opens a session", "File", true, false },
    { separator, "", "", "", false, false },
    { submenuStart, "Output Format", "", "", false, false },
    { 1022, "Standard", "", "Options", true, true },
    { 1023, "Lumaspan", "", "Options", false, false },
    { submenuEnd, "", "", "", false, false },
    { 1001, "Open Session again", "", "File", true, false },
    { endOfTable, "", "", "", false, false },
    { 9999, "Past the end", "", "", true, false },
};

// One menu row copied out of the tree. The depth is 0 at the top level and grows by one with each
// submenu.
struct Item
{
    int depth;
    juce::String text;
    int id;
    bool enabled;
    bool ticked;
    bool separator;
};

void flatten (const juce::PopupMenu& menu, int depth, std::vector<Item>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        out.push_back ({ depth, item.text, item.itemID, item.isEnabled, item.isTicked, item.isSeparator });
        // The iterator stays on one level, so nested menus need this recursion. A submenu's own
        // row is already pushed, which puts it directly before its contents: Output Format at
        // depth 0, then Standard at depth 1.
        if (item.subMenu != nullptr)
            flatten (*item.subMenu, depth + 1, out);
    }
}

std::vector<Item> flatten (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    flatten (menu, 0, items);
    return items;
}
} // namespace

TEST (MenuTables, BuildsSubmenusSeparatorsAndPlainItemsUpToTheEndRecord)
{
    auto menu = createPopupMenuFromTable (outputFormatMenu, nullptr);
    ASSERT_NE (menu, nullptr);
    const auto items = flatten (*menu);
    // Nine records give six rows: the two submenu markers make one row together, the end record
    // and the one behind it make none.
    ASSERT_EQ (items.size(), 6u);

    EXPECT_EQ (items[0].text, "Open Session...");
    EXPECT_EQ (items[0].id, 1001);
    EXPECT_TRUE (items[1].separator);
    EXPECT_EQ (items[2].text, "Output Format");
    EXPECT_EQ (items[2].depth, 0);
    // The start marker holds false in its enabled field, yet the submenu has to be openable, so
    // that flag must not reach the row.
    EXPECT_TRUE (items[2].enabled);
    EXPECT_EQ (items[3].depth, 1);
    EXPECT_EQ (items[3].id, 1022);
    EXPECT_TRUE (items[3].ticked);
    EXPECT_EQ (items[4].id, 1023);
    EXPECT_FALSE (items[4].enabled);
    EXPECT_EQ (items[5].depth, 0);
    EXPECT_EQ (items[5].text, "Open Session again");

    // A table with only its end record gives an empty menu, while a null table gives no menu.
    const MenuTableEntry onlyEnd[] = { { endOfTable, "", "", "", false, false } };
    auto empty = createPopupMenuFromTable (onlyEnd, nullptr);
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->getNumItems(), 0);
    EXPECT_EQ (createPopupMenuFromTable (nullptr, nullptr), nullptr);
}

TEST (MenuTables, UnbalancedTablesStopAtTheirEndRecord)
{
    const MenuTableEntry unclosed[] = {
        { submenuStart, "Outer", "", "", false, false },
        { submenuStart, "Inner", "", "", false, false },
        { 7, "Deep", "", "", true, false },
        { endOfTable, "", "", "", false, false },
        { 8, "Past the end", "", "", true, false },
        { submenuEnd, "", "", "", false, false },
    };
    // The end record has to close both open submenus, or their contents would be lost: Outer lands
    // at depth 0, Inner at 1 and Deep at 2.
    auto menu = createPopupMenuFromTable (unclosed, nullptr);
    ASSERT_NE (menu, nullptr);
    const auto items = flatten (*menu);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].text, "Outer");
    EXPECT_EQ (items[1].text, "Inner");
    EXPECT_EQ (items[2].id, 7);
    EXPECT_EQ (items[2].depth, 2);

    const MenuTableEntry extraEnd[] = {
        { 1, "Before", "", "", true, false },
        { submenuEnd, "", "", "", false, false },
        { 2, "After", "", "", true, false },
        { endOfTable, "", "", "", false, false },
    };
    // An end marker with no submenu open is passed over and reading goes on at the top level, so
    // After is still added.
    auto flat = createPopupMenuFromTable (extraEnd, nullptr);
    ASSERT_NE (flat, nullptr);
    const auto flatItems = flatten (*flat);
    ASSERT_EQ (flatItems.size(), 2u);
    EXPECT_EQ (flatItems[1].id, 2);
}

TEST (MenuTables, CommandItemsTakeTheirStateFromTheCommandManager)
{
    struct Target : public juce::ApplicationCommandTarget
    {
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.add (1022); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            // The name here differs from the table's, so the checks below can tell which of the
            // two the menu shows.
            info.setInfo ("Standard output", "", "Options", 0);
            info.setActive (false);
            info.setTicked (id == 1022);
        }
        bool perform (const InvocationInfo&) override { return true; }
    };

    // Enabled and not ticked, the exact opposite of what the target reports.
    const MenuTableEntry table[] = {
        { 1022, "Standard", "", "Options", true, false },
        { endOfTable, "", "", "", false, false },
    };
    Target target;
    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);

    auto menu = createPopupMenuFromTable (table, &commands);
    const auto items = flatten (*menu);
    ASSERT_EQ (items.size(), 1u);
    // The text comes from the table, the enabled and ticked states from the target through the
    // manager.
    EXPECT_EQ (items[0].text, "Standard");
    EXPECT_FALSE (items[0].enabled);
    EXPECT_TRUE (items[0].ticked);
    commands.setFirstCommandTarget (nullptr);
}

TEST (MenuTables, CommandIdsAndInfoSkipMarkersAndStopAtTheEnd)
{
    juce::Array<juce::int32> ids { 5 };
    EXPECT_TRUE (getMenuTableCommandIds (outputFormatMenu, &ids));
    // The ids are appended, so the 5 stays in front. Commands inside a submenu, disabled ones and
    // the repeated 1001 are listed too.
    EXPECT_EQ (ids, (juce::Array<juce::int32> { 5, 1001, 1022, 1023, 1001 }));
    EXPECT_FALSE (getMenuTableCommandIds (nullptr, &ids));
    EXPECT_FALSE (getMenuTableCommandIds (outputFormatMenu, nullptr));

    juce::String name, description, category;
    EXPECT_TRUE (getMenuTableCommandInfo (outputFormatMenu, 1001, name, description, category));
    // The first record of 1001 answers, not the later "Open Session again".
    EXPECT_EQ (name, "Open Session...");
    EXPECT_EQ (description, "Opens a session");
    EXPECT_EQ (category, "File");
    EXPECT_FALSE (getMenuTableCommandInfo (outputFormatMenu, 9999, name, description, category));
    EXPECT_FALSE (getMenuTableCommandInfo (nullptr, 1001, name, description, category));
}

TEST (MenuTables, DefaultKeyPressIsTheFirstRecordsForItsCommand)
{
    const DefaultKeyEntry keys[] = {
        { 1001, 'O', juce::ModifierKeys::commandModifier },
        { 1002, 'S', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier },
        { 1001, 'P', 0 },
        { 0, 0, 0 },
        { 1003, 'Q', 0 },
    };

    juce::KeyPress key;
    ASSERT_TRUE (getDefaultKeyPress (keys, 1001, key));
    EXPECT_EQ (key, juce::KeyPress ('O', juce::ModifierKeys::commandModifier, 0));
    // KeyPress equality accepts any text character when one side has none, so the comparison above
    // would not notice a stray one.
    EXPECT_EQ (key.getTextCharacter(), 0);
    ASSERT_TRUE (getDefaultKeyPress (keys, 1002, key));
    // Shift is 1 and the command modifier is 2 where it means Ctrl, which makes 3 together.
    EXPECT_EQ (key.getModifiers().getRawFlags(), 3);
    // The record with command 0 ends the table, so the one for 1003 is out of reach.
    EXPECT_FALSE (getDefaultKeyPress (keys, 1003, key));
}
