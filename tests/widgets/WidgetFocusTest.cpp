#include "tests/widgets/EventRecorder.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBRotaryKnob.h"
#include "widgets/ZEBSliderComponent.h"
#include "widgets/ZEBToggleButton.h"

#include <gtest/gtest.h>

// Focus that the user moves by Tab reports event 1, except on a painted
// button, whose listeners take any event as a press; focus given by code
// reports nothing.
TEST (WidgetFocus, TabReportsPressedExceptOnAPaintedButtonAndFocusByCodeDoesNot)
{
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    ZEBToggleButton toggle ({ 10, 10, 20, 20 }, 0, 0, image, image);
    ZEBPaintedButton painted (40, 10, 60, 24);
    ZEBRotaryKnob knob ({ 110, 10, 48, 48 }, image, image, 0, 0, 0, 0);
    ZEBSliderComponent slider ({ 170, 10, 150, 30 }, { 170, 10, 150, 30 }, 0, 0, 0, 0, 0, 100, {}, image, image, image);
    toggle.setWantsKeyboardFocus (true);
    ZEBEffectParam* const params[] = { &toggle, &painted, &knob, &slider };
    juce::Component* const components[] = { &toggle, &painted, &knob, &slider };

    // Something focusable before them, where the Tab key starts.
    juce::Component start;
    start.setWantsKeyboardFocus (true);
    start.setBounds (0, 0, 4, 4);

    WidgetTestWindow window;
    window.add (start);
    for (auto* c : components)
        window.add (*c);
    ASSERT_TRUE (window.focus (start));

    for (size_t i = 0; i < std::size (components); ++i)
    {
        EventRecorder events (*params[i]);
        window.key (juce::KeyPress (juce::KeyPress::tabKey));
        EXPECT_TRUE (components[i]->hasKeyboardFocus (true)) << i;
        const auto expected = components[i] == &painted ? std::vector<int>() : std::vector<int> { ZEBEffectParam::pressed };
        EXPECT_TRUE (events.waitFor (expected.size())) << i;
        EXPECT_EQ (events.codes, expected) << i;

        ASSERT_TRUE (window.focus (start));
        ASSERT_TRUE (window.focus (*components[i])) << i;
        EXPECT_TRUE (events.waitFor (expected.size())) << i << ": focus by code";
    }
}
