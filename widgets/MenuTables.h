#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One record of a static menu table: a command item or a marker. */
struct MenuTableEntry
{
    static constexpr juce::int32 separator = 0x7FFFFFFF;
    static constexpr juce::int32 endOfTable = 0x7FFFFFFE;
    static constexpr juce::int32 submenuStart = 0x7FFFFFFD;
    static constexpr juce::int32 submenuEnd = 0x7FFFFFFC;

    juce::int32 commandId;
    char name[64];
    char description[256];
    char category[64];
    bool enabled;
    bool ticked;
};

/** One record of the default key table; a record with command id 0 ends it. */
struct DefaultKeyEntry
{
    juce::int32 commandId;
    juce::int32 keyCode;
    juce::int32 modifiers;
};

/** The default key press of a command from the given table (ended by id 0). */
bool getDefaultKeyPress (const DefaultKeyEntry* table, juce::int32 commandId, juce::KeyPress& keyPress);

/** The texts of the first record with the command id, up to the end record. */
bool getMenuTableCommandInfo (const MenuTableEntry* table, juce::int32 commandId, juce::String& name, juce::String& description, juce::String& category);

/** Appends every command id of the table, in table order, skipping markers. */
bool getMenuTableCommandIds (const MenuTableEntry* table, juce::Array<juce::int32>* commandIds);

/** A new popup menu built from the table, with its submenus; command items
    come from the command manager when one is given. A table whose submenus do
    not pair up still ends at its end record: open submenus are closed there,
    and a submenu end with no submenu open is passed over. */
std::unique_ptr<juce::PopupMenu> createPopupMenuFromTable (const MenuTableEntry* table,
                                                           juce::ApplicationCommandManager* commandManager);
