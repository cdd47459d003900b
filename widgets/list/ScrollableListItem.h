#pragma once

#include <juce_graphics/juce_graphics.h>

/** What an owner tells the scrollable list about one cell: its texts, its
    identifier and how it looks and takes part in drags, drops and renames. */
struct ScrollableListItem
{
    juce::String number; // drawn first, in the number font
    juce::String name; // drawn second, in a name font; the text a rename edits
    juce::String tooltip;
    juce::int32 id = 0;
    bool italic = false;
    bool showIcon = false;
    bool dragEnabled = true; // the cell can be dragged and accepts dropped items
    bool allowDropMode3 = true;
    bool allowDropMode2 = true;
    bool allowDropMode1 = true;
    bool dropZones = false; // in drop mode 1 the cell tells above, onto and below apart
    bool acceptsFiles = true;
    bool useBackgroundColour = false;
    juce::Colour backgroundColour;
    bool numberBox = false;
    juce::Colour numberBoxColour;
    bool useNameColour = false;
    juce::Colour nameColour;
    bool useRenameSettings = false; // the next three replace the list's rename settings
    bool renameEnabled = false;
    juce::int32 renameMaxLength = 0; // 0: no limit
    juce::String renameAllowedCharacters; // empty: any character
};

/** The order of two items by their names alone, in the order lists show
    names (base/NameOrder.h). */
int compareItemNamesNatural (const ScrollableListItem& first, const ScrollableListItem& second);
