// Windows the program opens from its menus and its slots, on the real
// program: what they show and where they open.

#include "tests/app/ProgramDriver.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

using namespace programtest;

class ProgramSettings : public ProgramTest
{
};

// This machine has no sound card: the window says so in words for the ALSA
// type the program starts with, instead of one lone row.
TEST_F (ProgramSettings, AudioSettingsWithNoDeviceSayThatNoneWasFound)
{
    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (clickAt (window, settingsMenuX, menuBarY));
    ASSERT_TRUE (keys (window, { "Down", "Down", "Return" }));
    const auto settings = waitForWindows ("Audio Settings", 1);
    ASSERT_EQ (settings.size(), 1);
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (settings[0], "e2e-audio-settings-no-device", "e2e-audio-settings-no-device"), "e2e-audio-settings-no-device", screenTolerance));
    EXPECT_TRUE (closesWithKey (settings[0], "Audio Settings", "Escape"));
    EXPECT_TRUE (quitsOnInterrupt());
}
