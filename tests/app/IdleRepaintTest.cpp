#include "app/content/TavrinDialog.h"
#include "app/shell/MainAppWindow.h"
#include "tests/app/AppTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** Sits on the window as its cached image and records every area any
    component in it asks to have repainted: each repaint of a child reaches
    the window on its way to the screen. Painting itself is left alone. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (juce::Component& watched) : window (watched) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return record (window.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override { return record (area); }
    void releaseResources() override {}

    const juce::StringArray& getAreas() const { return areas; }
    void forget() { areas.clear(); }

private:
    bool record (juce::Rectangle<int> area)
    {
        areas.add (area.toString());
        return true;
    }

    juce::Component& window;
    juce::StringArray areas;
};

void runMessagesFor (int milliseconds)
{
    runMessagesUntil ([]
                      { return false; },
                      milliseconds);
}
} // namespace

TEST (IdleWindow, NothingRepaintsWhileNothingChanges)
{
    ScopedTestHome home;
    {
        AssembledProgram assembled ({}, "Tavrin 3");
        auto& window = assembled.window;
        ASSERT_TRUE (runMessagesUntil ([&]
                                       { return window.getName() == "New Session"; },
                                       3000));
        runMessagesFor (500);

        auto* recorder = new RepaintRecorder (window);
        window.setCachedComponentImage (recorder);
        recorder->forget(); // installing it repaints the window once
        runMessagesFor (2000);
        EXPECT_TRUE (recorder->getAreas().isEmpty()) << recorder->getAreas().joinIntoString (" | ");

        // The recorder still sees a change that does show.
        assembled.program.getSlotEditor().setSerialMix (true);
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return ! recorder->getAreas().isEmpty(); },
                                       3000));
        window.setCachedComponentImage (nullptr);
    }
}
