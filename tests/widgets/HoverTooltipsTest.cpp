/*
 * Drives a real window with a simulated pointer and checks when hover tips appear, change and go
 * away. Most tests build a TipsWindow, rest the pointer on a widget while the message loop runs,
 * then act and look at the tip's state, text or picture. The wait runs on a timer, so a tip that
 * has to be waited for needs the loop to run; checks made right after a move or a press expect the
 * change to have happened within that call. The last test uses windows of its own to check that
 * windows and tooltips can be destroyed in either order.
 */
#include "widgets/HoverTooltips.h"
#include "tests/widgets/CarriedFacesLook.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/ZEBLedComponent.h"
#include "widgets/ZEBPaintedButton.h"

#include <gtest/gtest.h>

namespace
{
// Whether the desktop polls the pointer for global mouse listeners. Its timer
// is a private base, which only a C-style cast may reach.
bool desktopPollsTheMouse()
{
    return ((juce::Timer&) juce::Desktop::getInstance()).isTimerRunning();
}

// Two painted buttons side by side with tips, and a lamp without one, in a
// real window the tooltips watch.
struct TipsWindow
{
    TipsWindow()
    {
        mix.setTooltip ("Hear the mix");
        bypass.setTooltip ("Bypass the live filter");
        for (auto* button : { &mix, &bypass })
            button->setDisplayText (button == &mix ? "Live" : "Bypass");
        window.add (mix);
        window.add (bypass);
        window.add (lamp);
        // The content is what the tooltips watch, so one call covers the three widgets added to
        // it.
        tips.watch (window.getContent());
    }

    // Rests the pointer on the widget until its tip shows; false when none did.
    bool restOn (juce::Component& widget)
    {
        window.moveTo (window.centreOf (widget));
        return WidgetTestWindow::runUntil ([this]
                                           { return tips.isTipShowing(); });
    }

    WidgetTestWindow window;
    ZEBPaintedButton mix { 20, 20, 100, 30 };
    ZEBPaintedButton bypass { 124, 20, 100, 30 };
    ZEBLedComponent lamp { 20, 80, 20, 20, 1.0f, juce::Colours::grey, juce::Colours::red, juce::Colours::black };
    // Declared last and so destroyed first, while the window it watches and the widgets it shows
    // tips for still exist.
    HoverTooltips tips;
};

juce::Point<int> offCentre (juce::Point<int> point, int dx) { return point.translated (dx, 0); }
} // namespace

TEST (HoverTooltips, TipAppearsAfterTheDelayAndNothingRunsWhileItShows)
{
    TipsWindow w;
    // Checked before the pointer moves as well as after the tip shows, so that polling started by
    // watching a window is told apart from polling started by a tip.
    EXPECT_FALSE (desktopPollsTheMouse());
    // Taken before the move, so the time measured below covers the whole wait.
    const auto start = juce::Time::getMillisecondCounter();
    w.window.moveTo (w.window.centreOf (w.mix));
    EXPECT_TRUE (w.tips.isWaiting());

    WidgetTestWindow::runFor (HoverTooltips::defaultDelayMs / 2);
    EXPECT_FALSE (w.tips.isTipShowing()) << "not before the delay";

    ASSERT_TRUE (WidgetTestWindow::runUntil ([&w]
                                             { return w.tips.isTipShowing(); }));
    // The framework's timers can fire a few milliseconds early.
    constexpr int timerSlackMs = 10;
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, (juce::uint32) (HoverTooltips::defaultDelayMs - timerSlackMs));
    EXPECT_EQ (w.tips.getTipShowing(), "Hear the mix");
    EXPECT_TRUE (w.tips.getPopup().isOnDesktop());
    // The popup is a desktop window of its own with screen bounds, so the pointer's place in the
    // content is turned into screen coordinates before the two are compared.
    const auto pointer = w.window.getContent().localPointToGlobal (w.window.centreOf (w.mix));
    EXPECT_LT (w.tips.getPopup().getScreenBounds().getCentre().getDistanceFrom (pointer), 100) << "beside the pointer";

    EXPECT_FALSE (w.tips.isWaiting()) << "no timer while the pointer rests on a shown tip";
    EXPECT_FALSE (desktopPollsTheMouse());

    // Small moves keep the tip where it is.
    w.window.moveTo (offCentre (w.window.centreOf (w.mix), 3));
    // A move of 3 pixels neither hides the tip nor starts a new wait.
    EXPECT_TRUE (w.tips.isTipShowing());
    EXPECT_FALSE (w.tips.isWaiting());
}

TEST (HoverTooltips, AMoveOfMoreThanAFewPixelsStartsTheWaitAgain)
{
    TipsWindow w;
    const auto centre = w.window.centreOf (w.mix);
    // The button spans x 20 to 120 with its centre at 70, so the pointer goes from 40 to 100: a
    // move of 60 pixels that stays on the same button.
    w.window.moveTo (offCentre (centre, -30));
    WidgetTestWindow::runFor (HoverTooltips::defaultDelayMs / 2);
    w.window.moveTo (offCentre (centre, 30));
    // By now the full delay and 100 ms more have passed since the first position, but just half
    // the delay and 100 ms since the second. A wait that had not begun again would have shown its
    // tip.
    WidgetTestWindow::runFor (HoverTooltips::defaultDelayMs / 2 + 100);
    EXPECT_FALSE (w.tips.isTipShowing()) << "the wait began again at the second position";
    EXPECT_TRUE (WidgetTestWindow::runUntil ([&w]
                                             { return w.tips.isTipShowing(); }));
}

TEST (HoverTooltips, WhileATipShowsTheNeighboursTipShowsAtOnce)
{
    TipsWindow w;
    ASSERT_TRUE (w.restOn (w.mix));
    w.window.moveTo (w.window.centreOf (w.bypass));
    // The loop is not run here between the move and the check, because the neighbour's tip must
    // replace the first without a wait of its own.
    EXPECT_TRUE (w.tips.isTipShowing());
    EXPECT_EQ (w.tips.getTipShowing(), "Bypass the live filter");
    EXPECT_EQ (w.tips.getPopup().getOwner(), &w.bypass);
}

TEST (HoverTooltips, AMouseDownHidesTheTipUntilThePointerMovesToAnotherComponent)
{
    TipsWindow w;
    ASSERT_TRUE (w.restOn (w.mix));
    const auto centre = w.window.centreOf (w.mix);
    w.window.press (centre);
    EXPECT_FALSE (w.tips.isTipShowing());
    EXPECT_FALSE (w.tips.getPopup().isOnDesktop());
    w.window.release (centre);
    // 30 pixels would be far enough to start a new wait, and the pointer is still on the clicked
    // button, so what keeps the tip away is the click.
    w.window.moveTo (offCentre (centre, 30));
    WidgetTestWindow::runFor (HoverTooltips::defaultDelayMs * 2);
    EXPECT_FALSE (w.tips.isTipShowing()) << "kept hidden on the clicked button";
    EXPECT_FALSE (w.tips.isWaiting());

    w.window.moveTo (w.window.centreOf (w.bypass));
    // Waits for the text and not just for any tip, which proves that the neighbour's tip is the
    // one that came back.
    EXPECT_TRUE (WidgetTestWindow::runUntil ([&w]
                                             { return w.tips.getTipShowing() == "Bypass the live filter"; }));
}

TEST (HoverTooltips, WheelKeyAndLeavingTheWindowHideTheTip)
{
    // Each case takes the window and the pointer's position, and ignores the position where the
    // action does not need it.
    const struct
    {
        const char* action;
        std::function<void (WidgetTestWindow&, juce::Point<int>)> act;
    } cases[] = {
        { "wheel", [] (WidgetTestWindow& window, juce::Point<int> at)
          { window.wheel (at, 0.0f, 0.5f); } },
        { "key", [] (WidgetTestWindow& window, juce::Point<int>)
          { window.key (juce::KeyPress ('a', {}, 'a')); } },
        { "leaving", [] (WidgetTestWindow& window, juce::Point<int>)
          { window.moveTo ({ -40, -40 }); } },
    };
    for (const auto& c : cases)
    {
        // A new window for each case, so that what one action hid or held back cannot affect the
        // next.
        TipsWindow w;
        ASSERT_TRUE (w.restOn (w.mix)) << c.action;
        c.act (w.window, w.window.centreOf (w.mix));
        EXPECT_FALSE (w.tips.isTipShowing()) << c.action;
        EXPECT_FALSE (w.tips.getPopup().isOnDesktop()) << c.action;
    }
}

TEST (HoverTooltips, NothingShowsForAnEmptyTipOrUnderAModalComponent)
{
    TipsWindow w;
    w.window.moveTo (w.window.centreOf (w.lamp));
    EXPECT_FALSE (w.tips.isWaiting()) << "no wait for a component without a tip";
    // The pointer is on the lamp while the tip is emptied, so the move that follows enters the
    // button afresh.
    w.mix.setTooltip ({});
    w.window.moveTo (w.window.centreOf (w.mix));
    EXPECT_FALSE (w.tips.isWaiting()) << "no wait for an empty tip";
    // The tip is put back so that, further down, the modal box is the one reason for this button
    // to show nothing.
    w.mix.setTooltip ("Hear the mix");

    // A modal box that opens while the tip waits, and one that is up before.
    w.window.moveTo (w.window.centreOf (w.bypass));
    EXPECT_TRUE (w.tips.isWaiting());
    juce::Component box;
    box.setBounds (600, 500, 50, 50);
    box.addToDesktop (0);
    box.setVisible (true);
    // False leaves the keyboard focus where it is; the modal state alone is under test.
    box.enterModalState (false);
    // The wait for the second button was already running when the box opened, and this move enters
    // the first button with the box up. Neither may lead to a tip within twice the delay.
    w.window.moveTo (w.window.centreOf (w.mix));
    WidgetTestWindow::runFor (HoverTooltips::defaultDelayMs * 2);
    EXPECT_FALSE (w.tips.isTipShowing());
    box.exitModalState (0);
}

TEST (HoverTooltips, TheTipIsDrawnByItsComponentsLookAndFeel)
{
    TipsWindow w;
    juce::LookAndFeel_V4 look;
    look.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xFF2060A0));
    // The outline gets the background's colour, so a sample close to the edge reads the same value
    // whichever of the two it hits.
    look.setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xFF2060A0));
    w.bypass.setLookAndFeel (&look);
    ASSERT_TRUE (w.restOn (w.bypass));
    auto& popup = w.tips.getPopup();
    const auto tip = popup.createComponentSnapshot (popup.getLocalBounds());
    // Three pixels in from the left edge at mid height, to read the background and not the text.
    const auto inside = tip.getPixelAt (3, tip.getHeight() / 2);
    EXPECT_NEAR (inside.getRed(), 0x20, 2);
    EXPECT_NEAR (inside.getGreen(), 0x60, 2);
    EXPECT_NEAR (inside.getBlue(), 0xA0, 2);
    w.window.moveTo ({ -40, -40 });
    // The look is declared after the window and is destroyed before it, so the button must let go
    // of it first.
    w.bypass.setLookAndFeel (nullptr);
}

TEST (HoverTooltips, ATipOverAButtonLooksAsItsReference)
{
    // Declared before the window so that it outlives the widgets drawn while it exists.
    CarriedFacesLook look;
    TipsWindow w;
    // The picture is of the tip: whether the window's first button has the
    // focus by then, and shows its ring, depends on when the window gets it,
    // so neither button takes the focus, nor keeps one it took already.
    for (juce::Component* button : { &w.mix, &w.bypass })
    {
        button->setWantsKeyboardFocus (false);
        button->setHasFocusOutline (false);
        button->giveAwayKeyboardFocus();
    }
    ASSERT_TRUE (w.restOn (w.mix));
    auto& popup = w.tips.getPopup();
    // The popup is a separate desktop window and is not part of this picture, so it is drawn in
    // below at the place it has on screen.
    auto shot = w.window.snapshot();
    {
        // The inner scope ends the drawing before the picture is compared.
        juce::Graphics g (shot);
        const auto at = w.window.getContent().getLocalPoint (nullptr, popup.getScreenPosition());
        g.drawImageAt (popup.createComponentSnapshot (popup.getLocalBounds()), at.x, at.y);
    }
    // The crop holds the two buttons, which end at x 224, and the lamp, which ends at y 100.
    EXPECT_TRUE (ReferenceImage::matches (shot.getClippedImage ({ 0, 0, 260, 110 }), "hover-tooltip"));
}

// Windows may close while watched, and the tooltips may go before the windows.
TEST (HoverTooltips, WatchedWindowsComeAndGoSafely)
{
    WidgetTestWindow stays;
    ZEBPaintedButton button { 20, 20, 100, 30 };
    button.setTooltip ("Stays");
    stays.add (button);
    {
        HoverTooltips tips (50);
        {
            auto goes = std::make_unique<WidgetTestWindow>();
            ZEBPaintedButton other { 20, 20, 100, 30 };
            other.setTooltip ("Goes");
            goes->add (other);
            tips.watch (goes->getContent());
            tips.watch (stays.getContent());
            goes->moveTo (goes->centreOf (other));
            ASSERT_TRUE (WidgetTestWindow::runUntil ([&tips]
                                                     { return tips.getTipShowing() == "Goes"; }));
            // The window goes while its tip is showing and its button is still alive, so the
            // tooltips must drop both the window and the tip's owner.
            goes.reset();
            EXPECT_FALSE (tips.isTipShowing()) << "the tip of a closed window goes with it";
        }
        // Losing one watched window must not stop the tips of the other.
        stays.moveTo (stays.centreOf (button));
        EXPECT_TRUE (WidgetTestWindow::runUntil ([&tips]
                                                 { return tips.getTipShowing() == "Stays"; }));
    }
    // The window no longer calls the tooltips that are gone.
    stays.moveTo ({ 200, 200 });
    // No expectation follows: entering and clicking the button would call into the destroyed
    // tooltips if the window still held them as a listener.
    stays.moveTo (stays.centreOf (button));
    stays.press (stays.centreOf (button));
    stays.release (stays.centreOf (button));
}
