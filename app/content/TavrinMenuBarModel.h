#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TavrinLookAndFeel;

/** The main window's menu bar: "Connect", "Session", "Tools", "Settings" and
    "Help", built from the command tables. A command item takes its enabled and
    ticked state when its menu is built, so the owner rebuilds the menus after
    every change of state; an open menu keeps what it was built with. Without a
    command manager the items are plain ones that do nothing.

    Message thread only. */
class TavrinMenuBarModel : public juce::MenuBarModel
{
public:
    static constexpr int numMenus = 5;

    TavrinMenuBarModel();
    ~TavrinMenuBarModel() override;

    juce::StringArray getMenuBarNames() override;
    /** A copy of the built menu; the empty menu for an unknown index, an empty
        name or before the first build. */
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    /** The command manager runs the chosen command. */
    void menuItemSelected (int, int) override {}

    void rebuildMenus();
    void rebuildMenu (int index);

    void setCommandManager (juce::ApplicationCommandManager* manager) { commandManager = manager; }
    void setLookAndFeel (TavrinLookAndFeel* lookAndFeelToUse) { lookAndFeel = lookAndFeelToUse; }
    /** Where the skin puts the menu bar; empty without a look-and-feel. */
    juce::Rectangle<int> getMenuBarBounds() const;

private:
    std::array<std::unique_ptr<juce::PopupMenu>, numMenus> menus;
    juce::PopupMenu emptyMenu;
    juce::ApplicationCommandManager* commandManager = nullptr;
    TavrinLookAndFeel* lookAndFeel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinMenuBarModel)
};
