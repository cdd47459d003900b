/*
 * Drives a splitter bar in a test window with real presses, drags and double clicks, then checks
 * its position, its event code and its painted pixels. Upright builds the window, the bar and a
 * recorder of change messages. Position and getEventCode() can be read straight after an action,
 * but recorded codes arrive only once the message loop has run, so checks on them wait first.
 */
#include "widgets/ZEBWindowSplitter.h"
#include "tests/widgets/WidgetTestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Keeps the event code of each change message the splitter sends.
struct SplitterEvents : public juce::ChangeListener
{
    explicit SplitterEvents (ZEBWindowSplitter& s) : splitter (s) { splitter.addChangeListener (this); }
    ~SplitterEvents() override { splitter.removeChangeListener (this); }

    // Change messages are asynchronous and may be merged, so this stores the code current at
    // delivery, which can differ from the one at sending.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (splitter.getEventCode()); }

    ZEBWindowSplitter& splitter;
    std::vector<int> codes;
};

// An upright bar 10 wide that travels over x 100..400 at y 20, default proportion 0.25.
struct Upright
{
    Upright()
    {
        splitter.travel = { 100, 20, 300, 100 };
        splitter.defaultProportion = 0.25;
        splitter.backgroundColour = juce::Colour (0xFF2C2E33);
        splitter.lineColour = juce::Colour (0xFF3A3D42);
        splitter.gripColour = juce::Colour (0xFFFFBC00);
        splitter.gripWidth = 6;
        splitter.gripHeight = 16;
        splitter.setBounds (100, 20, 10, 100);
        window.add (splitter);
    }

    WidgetTestWindow window;
    ZEBWindowSplitter splitter;
    // Declared after splitter because it registers with it on construction; being destroyed first,
    // it also unregisters while the splitter still exists.
    SplitterEvents events { splitter };
};
} // namespace

TEST (ZEBWindowSplitter, ProportionPlacesTheBarOnItsTravel)
{
    struct Case
    {
        double proportion;
        int x;
    };
    // 0.25 x 290 = 72.5: an exact half goes to the even neighbour.
    const Case cases[] = { { 0.5, 245 }, { 0.0, 100 }, { 1.0, 390 }, { 1.5, 172 }, { -0.1, 172 }, { std::nan (""), 172 } };

    for (const auto& c : cases)
    {
        // A fresh bar for each case, so no result can be left over from the case before.
        Upright bar;
        // Starts at y 40, off the travel's own y of 20, to show that setProportion changes x
        // alone.
        bar.splitter.setTopLeftPosition (150, 40);
        // The bar's left edge has 300 - 10 = 290 pixels to move in, so 0.5 gives 100 + 145 = 245.
        // Proportions outside 0..1 and NaN fall back to the default 0.25, giving 172.
        bar.splitter.setProportion (c.proportion);
        EXPECT_EQ (bar.splitter.getX(), c.x) << c.proportion;
        EXPECT_EQ (bar.splitter.getY(), 40) << "the other axis stays";
        EXPECT_EQ (bar.splitter.getEventCode(), ZEBWindowSplitter::placed);
    }
}

TEST (ZEBWindowSplitter, DragIsHeldInsideTheTravelOnBothAxes)
{
    Upright bar;
    const auto start = bar.window.centreOf (bar.splitter);

    bar.window.press (start);
    bar.window.dragTo (start + juce::Point<int> (60, 0));
    EXPECT_EQ (bar.splitter.getX(), 160);
    // Offsets count from the press point, not the last step: 100 + 400 = 500 is held at 390.
    bar.window.dragTo (start + juce::Point<int> (400, 70));
    EXPECT_EQ (bar.splitter.getX(), 390) << "stops at origin x + span width - bar width";
    EXPECT_EQ (bar.splitter.getY(), 20) << "an upright bar never leaves origin y";
    bar.window.release (start + juce::Point<int> (400, 70));

    ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return ! bar.events.codes.empty() && bar.events.codes.back() == ZEBWindowSplitter::placed; }));
    EXPECT_EQ (bar.splitter.getEventCode(), ZEBWindowSplitter::placed);

    // A lying bar moves up and down only.
    ZEBWindowSplitter lying;
    lying.movesHorizontally = false;
    lying.travel = { 20, 150, 200, 100 };
    lying.setBounds (20, 150, 200, 8);
    bar.window.add (lying);
    const auto from = bar.window.centreOf (lying);
    bar.window.press (from);
    // Upwards, y is held at the travel's top, 150; the 90 sideways is ignored.
    bar.window.dragTo (from + juce::Point<int> (90, -300));
    EXPECT_EQ (lying.getPosition(), juce::Point<int> (20, 150));
    bar.window.dragTo (from + juce::Point<int> (-10, 30));
    EXPECT_EQ (lying.getPosition(), juce::Point<int> (20, 180));
    EXPECT_EQ (lying.getEventCode(), ZEBWindowSplitter::moved);
    bar.window.release (from + juce::Point<int> (-10, 30));
    EXPECT_EQ (lying.getEventCode(), ZEBWindowSplitter::placed);
}

TEST (ZEBWindowSplitter, DoubleClickResetsToTheDefaultAndReportsPlacedNotMoved)
{
    Upright bar;
    bar.splitter.setTopLeftPosition (300, 20);
    // Lets messages still queued from the setup arrive before the clear, so codes then holds only
    // what the double click causes.
    WidgetTestWindow::runFor (30);
    bar.events.codes.clear();

    bar.window.doubleClick (bar.window.centreOf (bar.splitter));

    EXPECT_EQ (bar.splitter.getX(), 172);
    ASSERT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return ! bar.events.codes.empty(); }));
    // Keeps listening after the first message, so that a late moved code would be counted too.
    WidgetTestWindow::runFor (30);
    // The first click's release ends a drag of no distance; the second click resets.
    EXPECT_EQ (std::count (bar.events.codes.begin(), bar.events.codes.end(), ZEBWindowSplitter::moved), 0);
    EXPECT_EQ (bar.splitter.getEventCode(), ZEBWindowSplitter::placed);
}

TEST (ZEBWindowSplitter, PaintsLineAndGripAcrossTheBar)
{
    Upright bar;
    bar.splitter.lineThickness = 2;
    const auto shot = bar.window.snapshot();
    const auto origin = bar.window.toWindow (bar.splitter, {});

    EXPECT_EQ (shot.getPixelAt (origin.x + 1, origin.y + 5), bar.splitter.backgroundColour);
    // In a bar 10 wide a centred line of 2 covers x 4 and 5; y 5 is well above the 16 high grip
    // around y 50.
    EXPECT_EQ (shot.getPixelAt (origin.x + 4, origin.y + 5), bar.splitter.lineColour);
    EXPECT_EQ (shot.getPixelAt (origin.x + 5, origin.y + 50), bar.splitter.gripColour);
}
