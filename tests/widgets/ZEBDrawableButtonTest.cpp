/*
 * Tests an image button both as a skin element builds it, with mouse events from a real window,
 * and constructed directly, with its setters called. The mouse tests share the BrowseButton
 * fixture, which ties skin, listener, window and button together. Each test makes its own, so
 * hover state and click counts start afresh.
 */
#include "widgets/ZEBDrawableButton.h"
#include "tests/widgets/TestSkin.h"
#include "tests/widgets/WidgetTestWindow.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour captionNormal (0xFFD8D8D8), captionOver (0xFFFFFFFF), captionDown (0xFFFFBC00);

struct ClickCounter : public juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

// The browse button of a skin: an up and a down image of 24 x 20 and a caption.
struct BrowseButton
{
    BrowseButton()
    {
        // The element gives a position but no width or height, so the size of 24 x 20 can only
        // come from the up image.
        const auto element = widgetElement (R"(positionX="20" positionY="20" upImage="w14-browse-up.png" downImage="w14-browse-down.png" )"
                                            R"(labelTextRect="0,0,0,0" labelFontColor="FFD8D8D8" labelFontColorOver="FFFFFFFF" labelFontColorDown="FFFFBC00" labelFontSize="12")");
        button = test.skin.createDrawableButton (element.get(), "browse", &counter);
        window.add (*button);
    }

    juce::Colour caption() const { return button->getCaptionLabel()->findColour (juce::Label::textColourId); }

    TestSkin test { { "w14-browse-up.png", juce::Colour (0xFF2C2E33), 24, 20 }, { "w14-browse-down.png", juce::Colour (0xFF141517), 24, 20 } };
    ClickCounter counter;
    WidgetTestWindow window;
    // Declared last and so destroyed first, while the window showing it and the listener it
    // reports to still exist.
    std::unique_ptr<ZEBDrawableButton> button;
};
} // namespace

TEST (ZEBDrawableButton, SkinButtonTakesItsSizeFromTheUpImageAndClicksItsListener)
{
    BrowseButton b;
    EXPECT_EQ (b.button->getBounds(), juce::Rectangle<int> (20, 20, 24, 20));
    EXPECT_EQ (b.button->getName(), "browse");

    b.window.click (b.window.centreOf (*b.button));
    EXPECT_EQ (b.counter.clicks, 1);
}

TEST (ZEBDrawableButton, SkinButtonIgnoresTheRightButtonButItsCaptionStillShowsThePress)
{
    BrowseButton b;
    const auto centre = b.window.centreOf (*b.button);

    b.window.moveTo (centre);
    EXPECT_EQ (b.caption(), captionOver);

    b.window.press (centre, WidgetTestWindow::right);
    EXPECT_EQ (b.caption(), captionDown);
    // The caption follows the mouse by itself: it has the down colour although the button never
    // entered its down state.
    EXPECT_NE (b.button->getState(), juce::Button::buttonDown);
    b.window.release (centre);
    EXPECT_EQ (b.counter.clicks, 0);
    // A release inside the button does not restore the caption; it keeps the down colour until the
    // pointer leaves.
    EXPECT_EQ (b.caption(), captionDown);

    b.window.moveTo ({ 400, 300 });
    EXPECT_EQ (b.caption(), captionNormal);
}

TEST (ZEBDrawableButton, CaptionCoversTheButtonAndShowsTheDisplayText)
{
    BrowseButton b;
    ASSERT_NE (b.button->getCaptionLabel(), nullptr);
    EXPECT_EQ (b.button->getCaptionLabel()->getBounds(), b.button->getLocalBounds());
    b.button->setDisplayText ("Browse");
    EXPECT_EQ (b.button->getCaptionLabel()->getText(), "Browse");
}

TEST (ZEBDrawableButton, EnabledAndDim)
{
    // Only disabled together with dim lowers the alpha. Disabled alone stays at 1.0, and so does
    // an enabled button asked to dim.
    const struct
    {
        bool enabled, dim;
        float alpha;
    } cases[] = {
        { false, true, ZEBDrawableButton::dimmedAlpha },
        { false, false, 1.0f },
        { true, true, 1.0f },
    };

    for (const auto& c : cases)
    {
        ZEBDrawableButton button ("b", juce::DrawableButton::ImageStretched);
        button.setEnabledAndDim (c.enabled, c.dim);
        EXPECT_FLOAT_EQ (button.getAlpha(), c.alpha);
        EXPECT_EQ (button.isEnabled(), c.enabled);
    }
}

TEST (ZEBDrawableButton, DeviceValueDrivesTheButtonState)
{
    ZEBDrawableButton button ("b", juce::DrawableButton::ImageStretched);
    // A device value of 1 shows the button as held down without any mouse event, and the raw value
    // reads back what the device set.
    button.setDeviceValue (1, 0, {});
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);
    EXPECT_EQ (button.getRawValue(), 1);
    button.setDeviceValue (0, 0, {});
    EXPECT_EQ (button.getRawValue(), 0);
}

TEST (ZEBDrawableButton, ReaderStyles)
{
    SkinManager skin;
    // Style names match whatever their case, so "imagefitted" gives ImageFitted. An unknown name
    // falls back to ImageRaw, while an empty or absent attribute gives ImageStretched.
    const struct
    {
        const char* attributes;
        juce::DrawableButton::ButtonStyle style;
    } cases[] = {
        { R"(style="imagefitted")", juce::DrawableButton::ImageFitted },
        { R"(style="ImageOnButtonBackground")", juce::DrawableButton::ImageOnButtonBackground },
        { R"(style="Sparkly")", juce::DrawableButton::ImageRaw },
        { R"(style="")", juce::DrawableButton::ImageStretched },
        { "", juce::DrawableButton::ImageStretched },
    };

    for (const auto& c : cases)
    {
        const auto element = widgetElement (juce::String (R"(width="10" height="10" )") + c.attributes);
        EXPECT_EQ (skin.createDrawableButton (element.get(), "b", nullptr)->getStyle(), c.style) << c.attributes;
    }
}
