/*
 * Tests the curve display and the component that frames it with a background picture. Most checks
 * are made on pixels: the display is rendered to an image, and the coloured rows or the
 * differences between renderings are examined. The later tests cover opacity, which lets a curve
 * change redraw the plot area without painting what lies behind it. That depends on the picture's
 * pixels, and a skin picture is not decoded just to find out.
 */
#include "widgets/ZEBGraphComponent.h"
#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/skin/DeferredSkinImage.h"
#include "widgets/skin/SkinImages.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
const juce::Colour curve (0xFFFFBC00);

// Rows of one column of the display that the curve coloured.
std::vector<int> curveRowsAt (ZEBGraphDisplay& display, int x)
{
    // The snapshot starts out transparent, so on a display without a picture any pixel with alpha
    // belongs to the curve. The threshold of 0x80 leaves out the faint, antialiased edges of the
    // line.
    const auto image = display.createComponentSnapshot (display.getLocalBounds());
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getAlpha() > 0x80)
            rows.push_back (y);
    return rows;
}

bool drawsAnything (ZEBGraphDisplay& display)
{
    const auto image = display.createComponentSnapshot (display.getLocalBounds());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}
} // namespace

TEST (ZEBGraphDisplay, ValuesThatAreNotNumbersDrawAsZeroAndOutOfRangeValuesAtTheEdge)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // With rows 0 to 100, a unipolar value v lies at 100 - 100v and a bipolar one at 50 - 50v, so
    // bipolar 0.5 is at row 25. Finite values are clamped, -2 to row 100. Infinities are not
    // clamped but drawn as zero: unipolar infinity is at row 100, not at the top.
    const struct
    {
        bool bipolar;
        float value;
        int row; // of a 101-pixel-high display
    } cases[] = {
        { false, nan, 100 },
        { false, inf, 100 },
        { true, nan, 50 },
        { true, -inf, 50 },
        { false, 1.5f, 0 },
        { false, -3.0f, 100 },
        { true, 0.5f, 25 },
        { true, -2.0f, 100 },
    };

    for (const auto& c : cases)
    {
        ZEBGraphDisplay display (curve, 2.0f, c.bipolar);
        display.setBounds (0, 0, 200, 101);
        // Equal samples make a level line, so any column away from the ends shows the value's row.
        const float samples[] = { c.value, c.value, c.value };
        display.setCurve (samples, 3);

        const auto rows = curveRowsAt (display, 100);
        ASSERT_FALSE (rows.empty()) << c.value;
        // The line is 2 pixels thick, so its top row may be one off the exact position.
        EXPECT_LE (std::abs (rows.front() - c.row), 1) << c.value << (c.bipolar ? " bipolar" : "");
    }
}

TEST (ZEBGraphDisplay, FewerThanTwoSamplesDrawNothing)
{
    ZEBGraphDisplay display (curve, 2.0f, true);
    display.setBounds (0, 0, 100, 50);

    // A null pointer is accepted whatever the count says: the curve is still counted, but nothing
    // is drawn.
    display.setCurve (nullptr, 5);
    EXPECT_EQ (display.getNumCurves(), 1);
    EXPECT_FALSE (drawsAnything (display));

    const float one[] = { 0.5f };
    display.setCurve (one, 1);
    EXPECT_FALSE (drawsAnything (display));

    const float two[] = { 0.5f, -0.5f };
    display.setCurve (two, 2);
    EXPECT_TRUE (drawsAnything (display));

    // A count of zero leaves the existing curve alone; removing it takes clearCurves.
    display.setCurve (two, 0);
    EXPECT_TRUE (drawsAnything (display)) << "an empty update keeps the plot";

    display.clearCurves();
    EXPECT_EQ (display.getNumCurves(), 0);
    EXPECT_FALSE (drawsAnything (display));
}

TEST (ZEBGraphDisplay, CurveSpansTheWidthAndKeepsItsOwnCopy)
{
    ZEBGraphDisplay display (curve, 1.0f, false);
    display.setBounds (0, 0, 100, 51);
    std::vector<float> ramp (11);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / 10.0f;
    display.setCurve (ramp.data(), (int) ramp.size());
    // The caller's samples are wiped after the call. A display that only kept the pointer would
    // draw a flat line at row 50 and fail the checks at columns 50 and 99.
    std::fill (ramp.begin(), ramp.end(), 0.0f);

    EXPECT_LE (std::abs (curveRowsAt (display, 1).front() - 50), 1);
    // Halfway across, the ramp has reached 0.5, which is row 25 of rows 0 to 50.
    EXPECT_LE (std::abs (curveRowsAt (display, 50).front() - 25), 1);
    EXPECT_LE (curveRowsAt (display, 99).front(), 2);
}

TEST (ZEBGraphComponent, TakesItsSizeFromTheBackgroundOrTheGraphArea)
{
    juce::Image background (juce::Image::ARGB, 240, 120, true);
    ZEBGraphComponent framed (background, { 10, 8, 220, 100 }, curve, 2.0f, false);
    EXPECT_EQ (framed.getBounds(), juce::Rectangle<int> (0, 0, 240, 120));
    EXPECT_EQ (framed.getDisplay().getBounds(), juce::Rectangle<int> (10, 8, 220, 100));

    // Without a picture there is no frame to leave room for: the component is as large as the
    // graph area, and the area's offset of (10, 8) is not used.
    ZEBGraphComponent bare ({}, { 10, 8, 220, 100 }, curve, 2.0f, false);
    EXPECT_EQ (bare.getBounds(), juce::Rectangle<int> (0, 0, 220, 100));
}

namespace
{
// A 60 x 40 plot picture: dark, with a lighter grid line through the plot
// area, its corners cut away (transparent) as the skin's are rounded.
juce::Image plotPicture()
{
    juce::Image picture (juce::Image::ARGB, 60, 40, true);
    juce::Graphics g (picture);
    g.setColour (juce::Colour (0xFF141517));
    // The corner radius of 4 ends before the plot area used below, which starts at (5, 5), so that
    // area is fully opaque although the picture is not.
    g.fillRoundedRectangle (picture.getBounds().toFloat(), 4.0f);
    g.setColour (juce::Colour (0xFF2E3136));
    g.fillRect (5, 20, 50, 1);
    return picture;
}

// Counts the paints of the component the plot sits in.
struct Counting : public juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colours::red);
    }
    int paints = 0;
};
} // namespace

TEST (ZEBGraphComponent, PlotAreaOnAnOpaquePictureRedrawsAloneAndLooksTheSame)
{
    const juce::Rectangle<int> area { 5, 5, 50, 30 };
    auto holed = plotPicture();
    // One clear pixel inside the plot area is enough to make the display not opaque.
    holed.setPixelAt (30, 10, juce::Colours::transparentBlack);
    const struct
    {
        const char* name;
        juce::Image picture;
        bool opaque;
    } cases[] = {
        { "opaque plot area, transparent corners", plotPicture(), true },
        { "a transparent pixel in the plot area", holed, false },
        { "no picture", {}, false },
    };

    const float samples[] = { 0.2f, 0.9f, 0.4f };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Counting parent;
        parent.setBounds (0, 0, 100, 80);
        ZEBGraphComponent plot (c.picture, area, curve, 2.0f, false);
        plot.setTopLeftPosition (10, 10);
        parent.addAndMakeVisible (plot);
        plot.setCurve (samples, 3);
        auto& display = plot.getDisplay();
        EXPECT_EQ (display.isOpaque(), c.opaque);

        // What the window does when the curve changes: everything under the
        // display's area drawn, behind and in front.
        juce::Image window (juce::Image::ARGB, parent.getWidth(), parent.getHeight(), true);
        {
            juce::Graphics g (window);
            // Only the display's area may be drawn: (5, 5) in the plot, which itself sits at (10,
            // 10), so (15, 15) in the parent.
            g.reduceClipRegion (area + plot.getPosition());
            parent.paintEntireComponent (g, true);
        }
        // JUCE skips a component whose clip region is wholly covered by opaque children, so the
        // parent is not painted behind an opaque display and is painted once behind any other.
        EXPECT_EQ (parent.paints, c.opaque ? 0 : 1);

        // Drawn alone, the opaque display shows what the whole plot shows there.
        if (c.opaque)
        {
            const auto whole = plot.createComponentSnapshot (area);
            const auto alone = display.createComponentSnapshot (display.getLocalBounds());
            // Counts the pixels at which three renderings disagree: the whole plot, the display
            // alone, and the window, where the same pixel lies 15 further right and down.
            int differing = 0;
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    differing += whole.getPixelAt (x, y) != alone.getPixelAt (x, y)
                                 || whole.getPixelAt (x, y) != window.getPixelAt (x + area.getX() + 10, y + area.getY() + 10);
            EXPECT_EQ (differing, 0);
            // The grid line is at row 20 of the picture, so at row 15 of an area starting at 5.
            // Near the left edge the curve is still close to 0.2, well below that row.
            EXPECT_EQ (alone.getPixelAt (1, 15), juce::Colour (0xFF2E3136)) << "the picture's grid line, under the curve";
        }
    }
}

TEST (ZEBGraphComponent, SkinPictureIsAskedForItsOpacityOnlyOnceDrawn)
{
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (plotPicture(), png));
    const auto picture = SkinImages::open ("plot.png", png.getMemoryBlock());
    // Copies of a juce::Image share their pixel data, so this sees a decode caused by the plot's
    // own copy. The cast throws if the picture is not a deferred one.
    const auto isDecoded = [&picture]
    { return dynamic_cast<DeferredSkinImage&> (*picture.getPixelData()).isDecoded(); };

    ZEBGraphComponent plot (picture, { 5, 5, 50, 30 }, curve, 2.0f, false);
    EXPECT_FALSE (isDecoded()) << "a plot made with a picture it may never show";
    EXPECT_FALSE (plot.getDisplay().isOpaque());

    const float samples[] = { 0.2f, 0.9f };
    // Setting a curve is when the display's opacity is settled, but for a picture not yet decoded
    // it stays false instead of forcing the decode.
    plot.setCurve (samples, 2);
    EXPECT_FALSE (isDecoded()) << "curves set before the first paint";
    EXPECT_FALSE (plot.getDisplay().isOpaque());

    juce::Image window (juce::Image::ARGB, plot.getWidth(), plot.getHeight(), true);
    {
        juce::Graphics g (window);
        plot.paintEntireComponent (g, true);
    }
    EXPECT_TRUE (isDecoded());
    // Painting decoded the picture; this next curve finds its pixels at hand and turns the display
    // opaque.
    plot.setCurve (samples, 2);
    EXPECT_TRUE (plot.getDisplay().isOpaque()) << "the next change, the picture drawn";
}
