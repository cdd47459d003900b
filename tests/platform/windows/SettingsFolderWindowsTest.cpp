#include "platform/SettingsFolder.h"

#include <gtest/gtest.h>

// The user's settings live in the roaming application-data folder, the one
// %APPDATA% names for a process started as usual.
TEST (SettingsFolderWindows, IsTheRoamingApplicationDataFolder)
{
    const auto appData = juce::SystemStats::getEnvironmentVariable ("APPDATA", {});
    ASSERT_TRUE (appData.isNotEmpty());
    const auto folder = getUserSettingsFolder();
    EXPECT_EQ (folder, juce::File (appData));
    EXPECT_TRUE (folder.isDirectory());
}
