// The audio set-up chosen in the Audio Settings window, on the real program
// beside a JACK server of the test's own (the dummy backend): what the user
// picked is what the next start opens, however the program ends.

#include "tests/app/ProgramDriver.h"
#include "tests/ir/live/JackClientWatch.h"
#include "tests/ir/live/JackDummyServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace programtest;

namespace
{
using namespace std::chrono_literals;

constexpr int serverPeriod = 256;
// The device type's drop-down in the Audio Settings window, below its
// 28-pixel title bar.
constexpr int deviceTypeX = 326, deviceTypeY = 28 + 25;

// A set-up the program cannot open: the ALSA type with devices no machine has,
// in a format of its own.
bool writeUnopenableSettings (const TestHome& home)
{
    const auto file = home.getSettingsFile();
    return file.getParentDirectory().createDirectory()
           && file.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="AUDIO_DEVICE_TYPE" val="ALSA"/>
  <VALUE name="AUDIO_INPUT_DEVICE" val="no such input"/>
  <VALUE name="AUDIO_OUTPUT_DEVICE" val="no such output"/>
  <VALUE name="AUDIO_SAMPLE_RATE" val="44100"/>
  <VALUE name="AUDIO_BUFFER_SIZE" val="64"/>
</PROPERTIES>
)");
}
} // namespace

class ProgramAudioSettings : public ProgramTest
{
};

// JACK is picked in the window and its device opens; then the program ends by
// its close button, by the signal a logout or a shutdown sends, or by an
// interrupt. The device's set-up is in the settings each time: it was read
// while the device was still open.
TEST_F (ProgramAudioSettings, TheSetUpChosenIsKeptOnEveryWayOut)
{
    if (! JackDummyServer::isInstalled())
        GTEST_SKIP() << "jackd is not installed (scripts/deps.sh installs it)";
    JackDummyServer server (48000, serverPeriod);
    ASSERT_TRUE (server.started());

    struct WayOut
    {
        const char* what;
        std::function<::testing::AssertionResult()> end;
    };
    const WayOut waysOut[] = {
        { "the close button", [this]
          { return quitsWithCloseButton(); } },
        { "SIGTERM, as a logout sends", [this]
          { return quitsOnTerminate(); } },
        { "an interrupt", [this]
          { return quitsOnInterrupt(); } },
    };

    for (const auto& wayOut : waysOut)
    {
        SCOPED_TRACE (wayOut.what);
        ASSERT_TRUE (writeUnopenableSettings (home));
        ASSERT_TRUE (startProgram());
        JackClientWatch watch;
        ASSERT_TRUE (watch.isWatching()) << "the test's JACK server takes no client";

        ASSERT_TRUE (pickFromMenu (window, settingsMenuX, 2));
        const auto settings = waitForWindows ("Audio Settings", 1);
        ASSERT_EQ (settings.size(), 1);
        ASSERT_TRUE (openPopup (settings[0], deviceTypeX, deviceTypeY));
        ASSERT_TRUE (pickInOpenMenu (settings[0], 1));
        ASSERT_TRUE (watch.waitForAudioDevice (JackClientWatch::Clock::now() + 20s)) << "picking JACK opened no device";
        EXPECT_TRUE (closesWithKey (settings[0], "Audio Settings", "Escape"));

        EXPECT_TRUE (wayOut.end());
        const auto values = settingsValues (home);
        EXPECT_EQ (values["AUDIO_DEVICE_TYPE"], "JACK");
        EXPECT_EQ (values["AUDIO_BUFFER_SIZE"], juce::String (serverPeriod));
        EXPECT_EQ (values["AUDIO_SAMPLE_RATE"], "48000");
        EXPECT_NE (values["AUDIO_OUTPUT_DEVICE"], "no such output");
        EXPECT_NE (values["AUDIO_OUTPUT_DEVICE"], "");
    }
}
