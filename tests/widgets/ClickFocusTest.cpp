// The focus a click gives survives the window hearing afterwards that it has
// the system's focus back. On an X server without a window manager the click
// that brings a window back is handled first, and the framework then puts the
// focus on what the window held when it last lost it: the window itself when
// a box took the focus before the window heard that it lost it, or a control
// the user has left since. Clicks and keys come from the X server here, as
// the user's do, in the order the server delivers them.

#include "widgets/ClickFocus.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "tests/widgets/XUser.h"
#include "widgets/ReadingFocusOrder.h"

#include <gtest/gtest.h>

namespace
{
struct ReturnTaker : public juce::Component
{
    ReturnTaker() { setWantsKeyboardFocus (true); }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key != juce::KeyPress::returnKey)
            return false;
        ++returns;
        return true;
    }

    int returns = 0;
};

struct Content : public juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override { return order.createTraverser(); }
    ReadingFocusOrder order { *this };
};

// A top-level window takes the focus itself when nothing in it has it.
struct PlainWindow : public juce::TopLevelWindow
{
    PlainWindow (const juce::String& name, juce::Rectangle<int> bounds)
        : juce::TopLevelWindow (name, true)
    {
        setBounds (bounds);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

struct FocusWindow : public PlainWindow
{
    FocusWindow()
        : PlainWindow ("Click focus", { 80, 80, 300, 200 })
    {
        content.setBounds (getLocalBounds());
        list.setBounds (20, 20, 100, 60);
        other.setBounds (160, 20, 100, 60);
        content.addAndMakeVisible (list);
        content.addAndMakeVisible (other);
        addAndMakeVisible (content);
        toFront (true);
    }

    Content content;
    ReturnTaker list, other;
    ClickFocus clickFocus { content };
};

void click (XUser& user, juce::Component& target)
{
    const auto at = target.getTopLevelComponent()->getLocalPoint (&target, target.getLocalBounds().getCentre());
    user.click (target.getPeer()->getNativeHandle(), at.x, at.y);
    WidgetTestWindow::runFor (200);
}

// A box of ours that takes the focus at once, before the window hears from
// the X server that it lost it.
void openAndCloseBox()
{
    PlainWindow box ("Box", { 420, 80, 100, 60 });
    ReturnTaker button;
    button.setBounds (10, 10, 60, 30);
    box.addAndMakeVisible (button);
    button.grabKeyboardFocus();
    ASSERT_TRUE (button.hasKeyboardFocus (false)) << "the box did not take the focus at once";
    WidgetTestWindow::runFor (200);
}
} // namespace

TEST (ClickFocus, AClickThatBringsTheWindowBackKeepsTheFocusForReturn)
{
    for (const bool leftForAnotherProgram : { false, true })
    {
        SCOPED_TRACE (leftForAnotherProgram ? "left for another program from the other control" : "left for a box");
        FocusWindow window;
        XUser user;
        auto* peer = window.getPeer();
        ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                                 { return peer->isFocused() && window.hasKeyboardFocus (false); }));

        if (leftForAnotherProgram)
        {
            click (user, window.other);
            ASSERT_TRUE (window.other.hasKeyboardFocus (false));
            user.focusElsewhere();
            ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                                     { return juce::Component::getCurrentlyFocusedComponent() == nullptr; }));
        }
        else
        {
            click (user, window.list);
            ASSERT_TRUE (window.list.hasKeyboardFocus (false));
            openAndCloseBox();
        }
        ASSERT_FALSE (peer->isFocused());

        click (user, window.list);
        EXPECT_TRUE (window.list.hasKeyboardFocus (false));
        user.pressReturn (peer->getNativeHandle());
        EXPECT_TRUE (WidgetTestWindow::runUntil ([&]
                                                 { return window.list.returns + window.other.returns > 0; },
                                                 1000))
            << "Return reached no control";
        EXPECT_EQ (window.list.returns, 1);
        EXPECT_EQ (window.other.returns, 0);
    }
}
