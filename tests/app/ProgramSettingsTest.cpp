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
    ASSERT_TRUE (pickFromMenu (window, settingsMenuX, 2));
    const auto settings = waitForWindows ("Audio Settings", 1);
    ASSERT_EQ (settings.size(), 1);
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (settings[0], "e2e-audio-settings-no-device", "e2e-audio-settings-no-device"), "e2e-audio-settings-no-device", screenTolerance));
    EXPECT_TRUE (closesWithKey (settings[0], "Audio Settings", "Escape"));
    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// Slot 1 at 0, 110 of the content, below the 28-pixel title bar: LOAD at 8, 34
// (56 by 24), the metadata button at 172, 34 (24 square).
constexpr int slotTop = 28 + 110;
constexpr int loadX = 8 + 28, loadY = slotTop + 34 + 12;
constexpr int metadataX = 172 + 12, metadataY = slotTop + 34 + 12;

juce::Rectangle<int> windowBounds (const juce::String& id)
{
    juce::ChildProcess query;
    query.start (juce::StringArray { "xdotool", "getwindowgeometry", "--shell", id });
    juce::StringPairArray values;
    for (auto& line : juce::StringArray::fromLines (query.readAllProcessOutput()))
        values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
}
} // namespace

// A slot's metadata editor opens centred on the main window, as every other
// box does, not around the column of slots with its bottom below the window.
TEST_F (ProgramSettings, TheMetadataEditorOpensCentredOnTheMainWindow)
{
    const auto captured = home.getFolder().getChildFile ("Mics/captured.irx");
    ASSERT_TRUE (writeCapturedIrx (captured));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (clickAt (window, loadX, loadY));
    ASSERT_TRUE (chooseInChooser ("Select file\\(s\\)\\.\\.\\.", captured));
    juce::Thread::sleep (500); // the load and the 100 ms refresh
    ASSERT_TRUE (clickAt (window, metadataX, metadataY));
    const auto editors = waitForWindows ("IR Metadata", 1);
    ASSERT_EQ (editors.size(), 1);

    // Within half the title bar that the framework leaves room for above a
    // window with the system's title bar, which no window manager adds here.
    const auto editor = windowBounds (editors[0]);
    const auto main = windowBounds (window);
    EXPECT_NEAR (editor.getCentreX(), main.getCentreX(), 2) << editor.toString() << " over " << main.toString();
    EXPECT_NEAR (editor.getCentreY(), main.getCentreY(), 16) << editor.toString() << " over " << main.toString();
    EXPECT_LE (editor.getBottom(), main.getBottom());
    EXPECT_TRUE (closesWithKey (editors[0], "IR Metadata", "Escape"));
    EXPECT_TRUE (quitsOnInterrupt());
}
