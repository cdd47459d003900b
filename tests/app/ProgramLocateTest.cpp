// Locating a session's missing IRs by hand, on the real program: the choosers
// open over the main window wherever it was moved, and one answer ends them.

#include "ir/engine/SessionFile.h"
#include "tests/app/ProgramDriver.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

using namespace programtest;

class ProgramLocate : public ProgramTest
{
};

namespace
{
juce::Point<int> windowCentre (const juce::String& id)
{
    const auto [left, top] = windowPosition (id);
    const auto geometry = windowGeometry (id).fromFirstOccurrenceOf ("Geometry:", false, false).trim();
    return { left + geometry.upToFirstOccurrenceOf ("x", false, false).getIntValue() / 2,
             top + geometry.fromFirstOccurrenceOf ("x", false, false).getIntValue() / 2 };
}
} // namespace

// A session whose three IRs are gone, the first under a 170-character name,
// the main window moved aside first: the notice shows both ends of the name; its
// OK opens the first "Locate" chooser centred on the main window; its Cancel
// asks whether to go on, and Escape there, "Skip the Rest", opens no other
// chooser.
TEST_F (ProgramLocate, ACancelledChooserOffersToSkipTheRestAndChoosersCentreOnTheMainWindow)
{
    const auto sessionFile = home.getFolder().getChildFile ("gone.cls");
    const auto longName = "gone0" + juce::String::repeatedString ("y", 155) + "tail-A.wav";
    const auto gone = [this] (const juce::String& name)
    { return home.getFolder().getChildFile (name); };
    ASSERT_TRUE (writeSession (sessionFile, { { 0, gone (longName) }, { 1, gone ("gone1.wav") }, { 2, gone ("gone2.wav") } }));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowmove", "--sync", window, "220", "100" }));
    ASSERT_TRUE (pickFromMenu (window, sessionMenuX, 2));
    ASSERT_TRUE (chooseInChooser ("Load Session", sessionFile));

    const auto notices = waitForWindows ("Import Notification", 1);
    ASSERT_EQ (notices.size(), 1) << "the missing IRs were not listed";
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (notices[0], "e2e-locate-notice", "e2e-locate-notice"), "e2e-locate-notice", screenTolerance));
    ASSERT_TRUE (keys (notices[0], { "Return" }));

    const auto chooserTitle = "Locate " + longName;
    const auto choosers = waitForWindows (chooserTitle, 1);
    ASSERT_EQ (choosers.size(), 1);
    const auto chooserCentre = windowCentre (choosers[0]), mainCentre = windowCentre (window);
    EXPECT_LE (std::abs (chooserCentre.x - mainCentre.x), 2) << "the chooser is not centred on the main window";
    EXPECT_LE (std::abs (chooserCentre.y - mainCentre.y), 2) << "the chooser is not centred on the main window";

    ASSERT_TRUE (closesWithKey (choosers[0], chooserTitle, "Escape"));
    const auto questions = waitForWindows ("Tavrin 3", 1);
    ASSERT_EQ (questions.size(), 1) << "a Cancel went on to the next chooser without asking";
    ASSERT_TRUE (closesWithKey (questions[0], "Tavrin 3", "Escape"));
    juce::Thread::sleep (1000);
    EXPECT_TRUE (findWindows ("Locate gone1.wav").isEmpty()) << "Skip the Rest opened the next chooser";
    EXPECT_TRUE (quitsOnInterrupt());
}
