/*
 * Drives a selector widget with clicks, keys, popup menus and device values, and checks the
 * selected index, the value it reports and the event codes it sends. The Selector fixture puts the
 * widget in a focused window and records its events. Since events and menus arrive through the
 * message loop, a test acts, then waits for the recorder or the menu, and only then checks. Menu
 * tests open the menu first and call choose afterwards.
 */
#include "widgets/ZEBDropDownEx.h"
#include "tests/widgets/EventRecorder.h"
#include "tests/widgets/WidgetTestWindow.h"

#include <gtest/gtest.h>

namespace
{
// A popup menu open on screen is the only modal component these tests make.
int openMenus()
{
    return juce::Component::getNumCurrentlyModalComponents();
}

// A selector of three items (ids 10, 20, 30) at (20, 20), 200 x 40: the item
// area is the left 120 pixels; previous, next, menu and toggle buttons sit on the right.
struct Selector
{
    explicit Selector (bool withButtons = true)
    {
        dropDown.setBounds (20, 20, 200, 40);
        dropDown.itemArea = { 0, 0, 120, 40 };
        dropDown.itemColour = juce::Colour (0xFFD8D8D8);
        dropDown.items = { { "A", "Clean", false, 10 }, { "B", "Crunch", false, 20 }, { "C", "Lead", true, 30 } };
        if (withButtons)
        {
            addButton (ZEBDropDownEx::previousButton, "<", 120);
            addButton (ZEBDropDownEx::nextButton, ">", 140);
            addButton (ZEBDropDownEx::menuButton, "+", 160);
            addButton (ZEBDropDownEx::toggleButton, "M", 180);
        }
        dropDown.setWantsKeyboardFocus (true);
        window.add (dropDown);
        window.focus (dropDown);
        // Lets anything sent while the widget was set up and focused arrive, then drops it, so a
        // test counts only the events it causes.
        WidgetTestWindow::runFor (30);
        events.clear();
    }

    void addButton (ZEBDropDownEx::ButtonRole role, const char* text, int x)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        button->setBounds (x, 10, 20, 20);
        // The drop-down owns the button from here on; tests reach it again through getButton.
        dropDown.setButton (role, std::move (button));
    }

    juce::Point<int> on (ZEBDropDownEx::ButtonRole role) { return window.centreOf (*dropDown.getButton (role)); }
    // The centre of the 120 x 40 item area, clear of the buttons that start at x = 120.
    juce::Point<int> onItem() { return window.toWindow (dropDown, { 60, 20 }); }

    // Picks the n-th entry (from 1) of the popup menu that is open now: the
    // pointer rests on it, as the user's would, and Return takes it.
    void choose (int n)
    {
        // A failed ASSERT returns from choose only, so the calling test carries on with its own
        // checks.
        ASSERT_TRUE (WidgetTestWindow::runUntil ([]
                                                 { return openMenus() > 0; }));
        auto* menu = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (menu, nullptr);
        // The menu can be modal before its entries exist. Entry n is child n - 1, so at least n
        // children are needed.
        ASSERT_TRUE (WidgetTestWindow::runUntil ([menu, n]
                                                 { return menu->getNumChildComponents() >= n; }));
        juce::Desktop::setMousePosition (menu->getChildComponent (n - 1)->getScreenBounds().getCentre());
        // Gives the menu time to notice the pointer and highlight the entry, since Return takes
        // the highlighted one.
        WidgetTestWindow::runFor (150);
        window.key (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (WidgetTestWindow::runUntil ([]
                                                 { return openMenus() == 0; }));
        WidgetTestWindow::runFor (100); // the menu hands over its choice after it has closed
    }

    WidgetTestWindow window;
    ZEBDropDownEx dropDown;
    // Built from dropDown, so it must stay declared after it; it is also destroyed before the
    // widget it listens to.
    EventRecorder events { dropDown };
};
} // namespace

TEST (ZEBDropDownEx, PreviousAndNextWrapAroundTheList)
{
    struct Case
    {
        int start;
        ZEBDropDownEx::ButtonRole button;
        int expected;
    };
    // Valid indices are 0 to 2. Next from 2 wraps to 0 and previous from 0 wraps to 2, but an
    // invalid index is not stepped at all: 7 does not become 6, nor -3 become -2.
    const Case cases[] = {
        { 0, ZEBDropDownEx::nextButton, 1 },
        { 2, ZEBDropDownEx::nextButton, 0 },
        { 0, ZEBDropDownEx::previousButton, 2 },
        { 1, ZEBDropDownEx::previousButton, 0 },
        { 7, ZEBDropDownEx::previousButton, 0 }, // an index beyond the list restarts at the first item
        { -3, ZEBDropDownEx::nextButton, 0 },
    };

    for (const auto& c : cases)
    {
        Selector s;
        s.dropDown.currentIndex = c.start;
        s.window.click (s.on (c.button));
        ASSERT_TRUE (s.events.waitFor (1)) << c.start;
        EXPECT_EQ (s.events.codes, (std::vector<int> { ZEBEffectParam::valueDragged }));
        EXPECT_EQ (s.dropDown.currentIndex, c.expected) << c.start;
    }
}

TEST (ZEBDropDownEx, KeysClickTheirButtonsAndAMissingButtonLeavesTheKeyUnused)
{
    Selector s;
    // Down acts as the next button, taking index 0 to 1, and Up as the previous button, taking it
    // back to 0.
    EXPECT_TRUE (s.window.key (juce::KeyPress (juce::KeyPress::downKey)));
    ASSERT_TRUE (s.events.waitFor (1));
    EXPECT_EQ (s.dropDown.currentIndex, 1);
    EXPECT_TRUE (s.window.key (juce::KeyPress (juce::KeyPress::upKey)));
    ASSERT_TRUE (s.events.waitFor (2));
    EXPECT_EQ (s.dropDown.currentIndex, 0);
    EXPECT_TRUE (s.window.key (juce::KeyPress ('m', 0, 'm')));
    ASSERT_TRUE (s.events.waitFor (3));
    EXPECT_EQ (s.events.codes.back(), ZEBEffectParam::toggleRequest);
    // The shortcut is the plain letter: with the command modifier held the key is left for others
    // to use.
    EXPECT_FALSE (s.window.key (juce::KeyPress ('m', juce::ModifierKeys::commandModifier, 'm')));

    // The keys work through the buttons, so a selector without buttons leaves all four unused and
    // sends no event.
    Selector bare (false);
    for (const auto& key : { juce::KeyPress (juce::KeyPress::downKey), juce::KeyPress (juce::KeyPress::upKey), juce::KeyPress ('m', 0, 'm'), juce::KeyPress ('+', 0, '+') })
        EXPECT_FALSE (bare.window.key (key)) << key.getTextDescription();
    EXPECT_TRUE (bare.events.waitFor (0));
}

TEST (ZEBDropDownEx, ItemMenuReportsOnlyARealChangeUnlessAlwaysReporting)
{
    struct Case
    {
        int pick;
        bool alwaysReport;
        int expectedIndex;
        size_t expectedEvents;
    };
    // The selection starts at index 1 and picks count from 1. Pick 3 moves to index 2 and sends
    // one event; pick 2 is the item already selected, so it sends an event only when alwaysReport
    // is set.
    const Case cases[] = { { 3, false, 2, 1 }, { 2, false, 1, 0 }, { 2, true, 1, 1 } };

    for (const auto& c : cases)
    {
        Selector s;
        s.dropDown.currentIndex = 1;
        s.dropDown.alwaysReport = c.alwaysReport;
        s.window.click (s.onItem());
        s.choose (c.pick);
        EXPECT_EQ (s.dropDown.currentIndex, c.expectedIndex) << c.pick;
        EXPECT_TRUE (s.events.waitFor (c.expectedEvents)) << c.pick;
        if (c.expectedEvents > 0)
        {
            EXPECT_EQ (s.events.codes.back(), ZEBEffectParam::valueDragged);
        }
    }
}

TEST (ZEBDropDownEx, ReturnOpensTheItemMenuAndIsUsed)
{
    Selector s;
    EXPECT_TRUE (s.window.key (juce::KeyPress (juce::KeyPress::returnKey)));
    s.choose (2);
    EXPECT_EQ (s.dropDown.currentIndex, 1);
    // The raw value is the item's id, here 20, and not its index.
    EXPECT_EQ (s.dropDown.getRawValue(), 20);
}

TEST (ZEBDropDownEx, ListMenuNeedsTheExpectedCountAndReportsTheSecondChoice)
{
    Selector s;
    s.dropDown.secondStrings = { "Room", "Hall", "Plate" };
    s.dropDown.secondValues = { 100, 200, 300 };
    // Three strings against an expected four count as an incomplete list: the click sends pressed
    // and opens no menu. Once the counts agree, the click opens the menu and only the choice is
    // reported, as secondaryPressed.
    s.dropDown.secondExpectedCount = 4;
    s.window.click (s.on (ZEBDropDownEx::menuButton));
    ASSERT_TRUE (s.events.waitFor (1));
    EXPECT_EQ (s.events.codes, (std::vector<int> { ZEBEffectParam::pressed }));
    EXPECT_EQ (openMenus(), 0);

    s.events.clear();
    s.dropDown.secondExpectedCount = 3;
    s.window.click (s.on (ZEBDropDownEx::menuButton));
    s.choose (3);
    ASSERT_TRUE (s.events.waitFor (1));
    EXPECT_EQ (s.events.codes, (std::vector<int> { ZEBEffectParam::secondaryPressed }));
    // The third pick reads the third entry of secondValues.
    EXPECT_EQ (s.dropDown.getSecondaryValue(), 300);

    // A choice beyond the three values reads as 0 rather than past the end of the list.
    s.dropDown.secondChoice = 9;
    EXPECT_EQ (s.dropDown.getSecondaryValue(), 0);
}

TEST (ZEBDropDownEx, DeviceValueSelectsTheItemWithThatId)
{
    Selector s;
    juce::String text;
    s.dropDown.setDeviceValue (30, 0, {});
    EXPECT_EQ (s.dropDown.currentIndex, 2);
    s.dropDown.getItemText (text);
    EXPECT_EQ (text, "Lead");
    EXPECT_FLOAT_EQ (s.dropDown.getFloatValue(), 30.0f);

    // No item has the id 99, so the selection falls back to the first item, whose id is 10.
    s.dropDown.setDeviceValue (99, 0, {});
    EXPECT_EQ (s.dropDown.currentIndex, 0);
    EXPECT_EQ (s.dropDown.getRawValue(), 10);

    s.dropDown.items.clear();
    s.dropDown.setDeviceValue (99, 0, {});
    EXPECT_EQ (s.dropDown.getRawValue(), 0);
    // The string still holds "Lead" from above, so an empty result shows that getItemText clears
    // it when there is no item.
    s.dropDown.getItemText (text);
    EXPECT_TRUE (text.isEmpty());
}

TEST (ZEBDropDownEx, DoubleClickOutsideTheItemAreaSendsDoubleClicked)
{
    Selector s;
    // Right of the item area, which ends at x = 120, and below the buttons, which cover y from 10
    // to 29.
    s.window.doubleClick (s.window.toWindow (s.dropDown, { 130, 36 }));
    ASSERT_TRUE (s.events.waitFor (1));
    EXPECT_EQ (s.events.codes, (std::vector<int> { ZEBEffectParam::doubleClicked }));
}

TEST (ZEBDropDownEx, ScalingMovesTheButtonsFromTheirSkinRectangles)
{
    Selector s;
    // Each scale applies to the original rectangle and not to the last result. The next button at
    // (140, 10, 20, 20) ends at x = 280 for a scale of 2; compounded with 1.5 it would be at 420.
    s.dropDown.setScale (1.5, true);
    s.dropDown.setScale (2.0, true);
    EXPECT_EQ (s.dropDown.getButton (ZEBDropDownEx::nextButton)->getBounds(), juce::Rectangle<int> (280, 20, 40, 40));
}
