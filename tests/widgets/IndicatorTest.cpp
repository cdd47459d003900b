/*
 * Checks the lamps, overlays and meters by reading back pixels and state. The lamps and some
 * overlays are built from skin elements, the other widgets straight from their constructors. Their
 * pictures are single flat colours, so one sampled pixel tells which picture was drawn there. Most
 * tests work without the message loop, since a snapshot draws at once; the last one needs it,
 * because the meter there fetches its level by itself.
 */
#include "tests/widgets/TestSkin.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/VortanMeter.h"
#include "widgets/ZEBLedComponent.h"
#include "widgets/ZEBMeterComponent.h"
#include "widgets/ZEBOverlay.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
juce::Colour centreOf (juce::Component& c)
{
    // Drawn on the spot, so a change of state shows in the next call without a repaint having to
    // be dispatched.
    return c.createComponentSnapshot (c.getLocalBounds()).getPixelAt (c.getWidth() / 2, c.getHeight() / 2);
}

juce::Image plainImage (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

const juce::Colour amber (0xFFFFBC00), lens (0xFF202225), rim (0xFF3A3D42);
} // namespace

TEST (ZEBLedComponent, LitWhileItAndItsParentsAreEnabled)
{
    TestSkin test ({ { "w14-led-on.png", amber, 10, 10 }, { "w14-led-off.png", lens, 10, 10 } });
    // The element names two pictures and no size, so the lamp takes its 10 by 10 from the picture;
    // the next one names colours and bounds and is drawn.
    const auto imageElement = widgetElement (R"(positionX="4" positionY="6" imageOn="w14-led-on.png" imageOff="w14-led-off.png" toolTip="Clip")");
    const auto drawnElement = widgetElement (R"(bounds="20,6,12,12" strokeWidth="1" strokeColor="FF3A3D42" fillColorOn="FFFFBC00" fillColorOff="FF202225")");

    juce::Component parent;
    auto imageLed = test.skin.createLed (imageElement.get(), "clip");
    auto drawnLed = test.skin.createLed (drawnElement.get(), "live");
    parent.addAndMakeVisible (*imageLed);
    parent.addAndMakeVisible (*drawnLed);

    EXPECT_EQ (imageLed->getKind(), ZEBLedComponent::Kind::images);
    EXPECT_EQ (imageLed->getBounds(), juce::Rectangle<int> (4, 6, 10, 10));
    EXPECT_EQ (imageLed->getTooltip(), "Clip");
    EXPECT_EQ (drawnLed->getKind(), ZEBLedComponent::Kind::drawn);
    EXPECT_EQ (drawnLed->getBounds(), juce::Rectangle<int> (20, 6, 12, 12));

    for (auto* led : { imageLed.get(), drawnLed.get() })
    {
        EXPECT_EQ (centreOf (*led), amber);
        // The parent alone is disabled. The lamp's own flag stays set, yet it must go dark,
        // because a component counts as enabled only if its parents are too.
        parent.setEnabled (false);
        EXPECT_EQ (centreOf (*led), lens);
        // Enabled again so that the second lamp starts lit.
        parent.setEnabled (true);
    }
}

TEST (ZEBLedComponent, ImageLedWithoutAnOnImageHasNoSize)
{
    // The third argument is the missing on image. The off image is 10 by 10, but the size does not
    // come from it.
    ZEBLedComponent led (5, 5, "led", {}, plainImage (lens, 10, 10));
    EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (5, 5, 0, 0));
}

TEST (ZEBOverlay, ColourFormDrawsOnlyItsColour)
{
    SkinManager skin;
    // The colour form ignores positionX: the bounds checked below start at 0, not at 99.
    const auto element = widgetElement (R"(width="40" height="20" color="FF141517" positionX="99")");
    auto overlay = skin.createOverlay (element.get(), "dim");
    // The text is wide enough to cross the sampled row, so one that was drawn would change some of
    // the pixels checked below.
    overlay->setOverlayText ("MMMMMMMM");
    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 40, 20));

    const auto image = overlay->createComponentSnapshot (overlay->getLocalBounds());
    for (int x = 0; x < 40; x += 3)
        EXPECT_EQ (image.getPixelAt (x, 10), juce::Colour (0xFF141517)) << x;
}

TEST (ZEBOverlay, ImageFormDrawsItsTextOverTheImage)
{
    TestSkin test ({ { "w14-badge.png", juce::Colour (0xFF141517), 60, 20 } });
    // Where an image is given it wins over the colour: the centre must read as the picture's dark
    // grey and not as red. The position counts here, unlike in the colour form.
    const auto element = widgetElement (R"(image="w14-badge.png" color="FFFF0000" positionX="7" positionY="9" fontColor="FFFFFFFF" fontSize="14" )"
                                        R"(textPositionX="0" textPositionY="0" textWidth="60" textHeight="20" textJustify="centred")");
    auto overlay = test.skin.createOverlay (element.get(), "badge");
    EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (7, 9, 60, 20));
    EXPECT_EQ (overlay->getName(), "badge");
    EXPECT_EQ (centreOf (*overlay), juce::Colour (0xFF141517));

    overlay->setOverlayText ("MMMM");
    const auto image = overlay->createComponentSnapshot (overlay->getLocalBounds());
    // Where the strokes of the letters fall depends on the font, so the brightest pixel of the
    // middle row is taken. The picture's red is 0x14, or 20, so a value above 200 can come only
    // from the white text.
    auto brightest = 0;
    for (int x = 10; x < 50; ++x)
        brightest = juce::jmax (brightest, (int) image.getPixelAt (x, 10).getRed());
    EXPECT_GT (brightest, 200);
}

TEST (ZEBOverlay, FontFallsBackToTheDefaultAndItsSizeIsClamped)
{
    SkinManager skin;
    // A size of 0 is raised to 0.1, the smallest height the overlay's font may have.
    ZEBOverlay noFont (&skin, "o", plainImage (lens, 10, 10), 0, 0, {}, amber, 0.0f, {}, 0);
    EXPECT_FLOAT_EQ (noFont.getFont().getHeight(), 0.1f);
    EXPECT_EQ (noFont.getFont().getTypefaceName(), juce::Font().getTypefaceName());

    // A typeface the skin does not have leaves the requested size as it is.
    ZEBOverlay unknown (&skin, "o", plainImage (lens, 10, 10), 0, 0, "_none.stf", amber, 15.0f, {}, 0);
    EXPECT_FLOAT_EQ (unknown.getFont().getHeight(), 15.0f);
}

TEST (ZEBMeterComponent, FillFollowsTheRawValueWithinTheRange)
{
    ZEBMeterComponent meter ({ 0, 0, 100, 10 }, plainImage (lens, 100, 10), {}, plainImage (amber, 100, 10), {}, ZEBMeterComponent::Orientation::leftToRight);
    meter.rangeMin = 0.0f;
    meter.rangeMax = 200.0f;
    // 50 in a range of 0 to 200 is a quarter, so the fill covers 25 of the 100 pixels: x 20 is
    // inside it and x 30 outside.
    meter.setDeviceValue (50, 0, {});
    EXPECT_FLOAT_EQ (meter.getFraction(), 0.25f);

    const auto image = meter.createComponentSnapshot (meter.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (20, 5), amber);
    EXPECT_EQ (image.getPixelAt (30, 5), lens);

    meter.rangeMax = 0.0f;
    // The limits are plain fields, so the meter has to be told after they are written. Both are 0
    // here, and the fraction must not come from a division by that empty range.
    meter.rangeChanged();
    EXPECT_FLOAT_EQ (meter.getFraction(), 0.0f) << "an empty range shows no fill";
}

TEST (ZEBMeterComponent, OrientationsCutTheFillFromTheirStartingEdge)
{
    // Half of 40 pixels is 20, so points at 10 and 30 lie well inside either half. Opposite
    // directions use the same two points the other way round.
    const struct
    {
        ZEBMeterComponent::Orientation orientation;
        juce::Point<int> filled, empty;
    } cases[] = {
        { ZEBMeterComponent::Orientation::leftToRight, { 10, 10 }, { 30, 10 } },
        { ZEBMeterComponent::Orientation::rightToLeft, { 30, 10 }, { 10, 10 } },
        { ZEBMeterComponent::Orientation::topDown, { 10, 10 }, { 10, 30 } },
        { ZEBMeterComponent::Orientation::bottomUp, { 10, 30 }, { 10, 10 } },
    };

    for (const auto& c : cases)
    {
        ZEBMeterComponent meter ({ 0, 0, 40, 40 }, plainImage (lens, 40, 40), {}, plainImage (amber, 40, 40), {}, c.orientation);
        meter.rangeMax = 100.0f;
        meter.setDeviceValue (50, 0, {});
        const auto image = meter.createComponentSnapshot (meter.getLocalBounds());
        // The number of the orientation tells which case failed.
        EXPECT_EQ (image.getPixelAt (c.filled.x, c.filled.y), amber) << (int) c.orientation;
        EXPECT_EQ (image.getPixelAt (c.empty.x, c.empty.y), lens) << (int) c.orientation;
    }
}

TEST (VortanMeter, HoldsPeaksAndDecaysToSilence)
{
    VortanMeter meter ({ 0, 0, 100, 10 }, 0, 0, {}, {});
    meter.setDecayFactor (0.5f);
    meter.setLevel (0.8f);
    EXPECT_FLOAT_EQ (meter.getHeldLevel(), 0.8f);
    // The held level decays to 0.8 * 0.5 = 0.4, which is still above the new 0.1, so 0.4 stays.
    meter.setLevel (0.1f);
    EXPECT_FLOAT_EQ (meter.getHeldLevel(), 0.4f);
    // The decayed level would be 0.2; the new 0.9 is higher and takes over at once.
    meter.setLevel (0.9f);
    EXPECT_FLOAT_EQ (meter.getHeldLevel(), 0.9f);

    // Twenty halvings of 0.9 leave about 0.0000009, which the comparison below would not accept as
    // 0. The meter has to drop so small a rest to exact silence.
    for (int i = 0; i < 20; ++i)
        meter.setLevel (0.0f);
    EXPECT_FLOAT_EQ (meter.getHeldLevel(), 0.0f);

    // A factor of 0 leaves nothing of the old 0.7, so the lower 0.2 wins.
    meter.setDecayFactor (0.0f);
    meter.setLevel (0.7f);
    meter.setLevel (0.2f);
    EXPECT_FLOAT_EQ (meter.getHeldLevel(), 0.2f) << "without decay the level follows at once";

    // Comparisons with such a value are false, so it needs handling of its own or it could stay in
    // the held level.
    meter.setLevel (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (meter.getHeldLevel(), 0.0f) << "a level that is not a number reads as silence";
}

TEST (VortanMeter, PollsItsSourceAndScalesTheFill)
{
    // Declared before the meter, so it outlives the meter that polls it.
    struct Source : VortanMeter::LevelSource
    {
        float getLevel() override { return 0.3f; }
    } source;

    VortanMeter meter ({ 0, 0, 100, 10 }, 0, 0, {}, {});
    meter.setLevelScale (2.0f);
    meter.start (source);
    // The level is constant, so the first fraction above 0 is already the final one: 0.3 * 2 =
    // 0.6.
    EXPECT_TRUE (WidgetTestWindow::runUntil ([&]
                                             { return meter.getFraction() > 0.0f; }));
    EXPECT_FLOAT_EQ (meter.getFraction(), 0.6f);
    meter.stop();
}
