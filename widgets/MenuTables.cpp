/*
 * Looks up default keys and command texts in static tables, lists their command ids and builds
 * popup menus from them. Each walk runs to an end marker with no length check, so a table must
 * carry one: id 0 for keys, endOfTable for menus. A null table gives false or a null menu.
 */
#include "widgets/MenuTables.h"

namespace
{
// The texts of a record are fixed arrays; a text that fills its array has no terminator.
template <size_t size>
juce::String textOf (const char (&text)[size])
{
    return juce::String::fromUTF8 (text, (int) strnlen (text, size));
}

struct OpenMenu
{
    std::unique_ptr<juce::PopupMenu> menu;
    juce::String title;
};

void closeSubmenu (std::vector<OpenMenu>& open)
{
    // Needs at least two open menus, the submenu and its parent. The submenu is attached only now
    // that it is complete, because addSubMenu takes its own copy and would miss items added later.
    auto closed = std::move (open.back());
    open.pop_back();
    open.back().menu->addSubMenu (closed.title, *closed.menu, true);
}

void addItem (juce::PopupMenu& menu, const MenuTableEntry& entry, juce::ApplicationCommandManager* commandManager)
{
    // With a manager the command's state comes from it, and the record's enabled and ticked are
    // not used.
    if (commandManager != nullptr)
        menu.addCommandItem (commandManager, entry.commandId, textOf (entry.name));
    else
        menu.addItem (entry.commandId, textOf (entry.name), entry.enabled, entry.ticked);
}
} // namespace

bool getDefaultKeyPress (const DefaultKeyEntry* table, juce::int32 commandId, juce::KeyPress& keyPress)
{
    if (table == nullptr)
        return false;
    for (auto* entry = table; entry->commandId != 0; ++entry)
    {
        if (entry->commandId == commandId)
        {
            // A text character of 0 lets the key match by code and modifiers alone.
            keyPress = juce::KeyPress (entry->keyCode, juce::ModifierKeys (entry->modifiers), 0);
            return true;
        }
    }
    return false;
}

bool getMenuTableCommandInfo (const MenuTableEntry* table, juce::int32 commandId, juce::String& name, juce::String& description, juce::String& category)
{
    if (table == nullptr)
        return false;
    for (auto* entry = table; entry->commandId != MenuTableEntry::endOfTable; ++entry)
    {
        if (entry->commandId == commandId)
        {
            name = textOf (entry->name);
            description = textOf (entry->description);
            category = textOf (entry->category);
            return true;
        }
    }
    return false;
}

bool getMenuTableCommandIds (const MenuTableEntry* table, juce::Array<juce::int32>* commandIds)
{
    if (table == nullptr || commandIds == nullptr)
        return false;
    // The four markers are the highest ids, from submenuEnd up, so one comparison leaves them all
    // out.
    for (auto* entry = table; entry->commandId != MenuTableEntry::endOfTable; ++entry)
        if (entry->commandId < MenuTableEntry::submenuEnd)
            commandIds->add (entry->commandId);
    return true;
}

std::unique_ptr<juce::PopupMenu> createPopupMenuFromTable (const MenuTableEntry* table,
                                                           juce::ApplicationCommandManager* commandManager)
{
    if (table == nullptr)
        return nullptr;

    // The last entry takes the next item; the first is the result and is never closed. Records A,
    // start More, B, end, C give A, More holding B, then C.
    std::vector<OpenMenu> open;
    open.push_back ({ std::make_unique<juce::PopupMenu>(), {} });

    for (auto* entry = table; entry->commandId != MenuTableEntry::endOfTable; ++entry)
    {
        switch (entry->commandId)
        {
            case MenuTableEntry::separator:
                open.back().menu->addSeparator();
                break;
            case MenuTableEntry::submenuStart:
                open.push_back ({ std::make_unique<juce::PopupMenu>(), textOf (entry->name) });
                break;
            case MenuTableEntry::submenuEnd:
                if (open.size() > 1)
                    closeSubmenu (open);
                break;
            default:
                addItem (*open.back().menu, *entry, commandManager);
                break;
        }
    }

    // Innermost first, so each submenu is in its parent before that parent is copied in turn.
    while (open.size() > 1)
        closeSubmenu (open);
    return std::move (open.front().menu);
}
