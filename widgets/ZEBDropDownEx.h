/*
 * Holds a selector's look, items and child buttons in one component, with the getters that
 * listeners call after an event. The public fields are plain data, read when drawing or opening a
 * menu, so writing one neither repaints nor reports; call repaint() when the change must show. The
 * button roles index two parallel private arrays, one owning the buttons and the other keeping
 * their unscaled rectangles.
 */
#pragma once

#include "widgets/MenuTables.h"
#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"

#include <array>
#include <vector>

/** A parameter selector: shows the current item of a list, steps through the
    items with previous and next buttons, and offers the items, or a second
    list, in popup menus. Choices are reported through the binding: a new item
    as `valueDragged`, a second-menu choice as `secondaryPressed`.
    Message thread only. */
class ZEBDropDownEx : public juce::Component,
                      public juce::Button::Listener,
                      public ZEBEffectParam_Impl,
                      public ZEBResizableComponent
{
public:
    struct Item
    {
        juce::String prefix;
        juce::String text;
        bool alternateFont = false;
        juce::int16 id = 0;
    };

    enum ButtonRole
    {
        previousButton,
        nextButton,
        menuButton,
        toggleButton,
        /* Not a role but the size of the button arrays, so a new role goes before it. */
        numButtons
    };

    ZEBDropDownEx() = default;
    ~ZEBDropDownEx() override;

    /** Takes a child button; its bounds now are its skin rectangle. */
    void setButton (ButtonRole role, std::unique_ptr<juce::Button> button);
    juce::Button* getButton (ButtonRole role) const noexcept { return buttons[(size_t) role].get(); }

    virtual void selectPrevious();
    virtual void selectNext();
    virtual void toggle();
    virtual void showItemMenu();
    virtual void showTableMenu();
    virtual void showListMenu();

    juce::int32 getRawValue() override;
    float getFloatValue() override;
    void getItemText (juce::String& out) override;
    juce::int32 getSecondaryValue() override;
    void setDeviceValue (juce::uint16 raw, juce::uint16 midiValue, const juce::String& valueText) override;
    void stateChanged() override;
    void appearanceChanged() override { repaint(); }
    void displayTextChanged() override { repaint(); }

    void buttonClicked (juce::Button* button) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override;

    std::array<juce::Image, 4> backgrounds;
    /* Index into backgrounds; a value outside 0 to 3 draws no background. */
    int look = 0;

    juce::String caption;
    juce::Font captionFont;
    juce::Colour captionColour;
    float captionSize = 13.0f;
    juce::Justification captionJustification = juce::Justification::centredLeft;
    int captionMaximumLines = 1;
    juce::Rectangle<int> captionArea;

    juce::Rectangle<int> itemArea;
    juce::Font itemFont, alternateItemFont;
    juce::Colour itemColour;
    float itemFontSize = 13.0f;
    juce::Justification itemJustification = juce::Justification::centredLeft;
    bool showPrefix = false;

    std::vector<Item> items;
    /* May lie outside items, for instance while the list is empty; the getters then give 0 or an
       empty text, and paint() leaves the item out. */
    int currentIndex = 0;
    bool alwaysReport = false;

    juce::StringArray secondStrings;
    int secondExpectedCount = 0;
    /* A zero-based position after a choice from the list menu, but the chosen menu id after one
       from the table menu. */
    int secondChoice = 0;
    /* Looked up by secondChoice; a position with no entry here reads as 0. */
    juce::Array<int> secondValues;

    /* When not null, the menu button opens this table's menu instead of the secondStrings list.
       The control does not delete it. */
    const MenuTableEntry* menuTable = nullptr;
    juce::ApplicationCommandManager* commandManager = nullptr;

private:
    bool usable (ButtonRole role) const;
    bool clickButton (ButtonRole role);
    void setCurrentIndex (int index);
    void showMenu (juce::PopupMenu& menu, juce::Rectangle<int> area, std::function<void (int)> chosen);
    juce::Rectangle<int> menuArea() const;
    bool hasCurrentItem() const { return currentIndex >= 0 && currentIndex < (int) items.size(); }

    std::array<std::unique_ptr<juce::Button>, numButtons> buttons;
    std::array<juce::Rectangle<int>, numButtons> buttonSkinBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBDropDownEx)
};
