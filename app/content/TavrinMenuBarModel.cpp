/*
 * Builds the menus ahead of time and hands out copies: a rebuild fills one slot for each name from
 * the command tables, and getMenuForIndex only reads the slots. The command manager goes into the
 * items as they are built, so set it before the rebuild.
 */
#include "app/content/TavrinMenuBarModel.h"

#include "app/ground/CommandTables.h"
#include "app/look/TavrinLookAndFeel.h"

namespace
{
constexpr const char* menuNames[TavrinMenuBarModel::numMenus] = { "Connect", "Session", "Tools", "Settings", "Help" };
}

TavrinMenuBarModel::TavrinMenuBarModel() = default;

TavrinMenuBarModel::~TavrinMenuBarModel() = default;

juce::StringArray TavrinMenuBarModel::getMenuBarNames()
{
    return juce::StringArray (menuNames, numMenus);
}

juce::PopupMenu TavrinMenuBarModel::getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName)
{
    if (menuName.isEmpty() || ! juce::isPositiveAndBelow (topLevelMenuIndex, numMenus) || menus[(size_t) topLevelMenuIndex] == nullptr)
        return emptyMenu;
    return *menus[(size_t) topLevelMenuIndex];
}

void TavrinMenuBarModel::rebuildMenus()
{
    for (int i = 0; i < numMenus; ++i)
        rebuildMenu (i);
}

void TavrinMenuBarModel::rebuildMenu (int index)
{
    // The index picks both the table and the slot; -1 or 5 does nothing. The assignment deletes
    // the menu built before.
    if (juce::isPositiveAndBelow (index, numMenus))
        menus[(size_t) index] = createPopupMenuFromTable (CommandTables::menuTables[index], commandManager);
}

juce::Rectangle<int> TavrinMenuBarModel::getMenuBarBounds() const
{
    return lookAndFeel != nullptr ? lookAndFeel->getMenuBarBounds() : juce::Rectangle<int>();
}
