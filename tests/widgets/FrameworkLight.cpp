/*
 * Counts the pixels whose luma lies above the limit and turns their share of the picture into a
 * test result that names the percentage on failure.
 */
#include "tests/widgets/FrameworkLight.h"

namespace FrameworkLight
{
double shareOf (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int light = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            // A grey of 191 gives 0.749 and is not light; 192 gives 0.753 and is.
            const auto luma = (0.2126 * c.getRed() + 0.7152 * c.getGreen() + 0.0722 * c.getBlue()) / 255.0;
            light += luma > lumaLimit ? 1 : 0;
        }
    const auto total = image.getWidth() * image.getHeight();
    // An image without pixels has a share of 0 and so passes as skinned.
    return total > 0 ? (double) light / total : 0.0;
}

::testing::AssertionResult isSkinned (const juce::Image& image)
{
    const auto share = shareOf (image);
    if (share <= allowedShare)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << juce::roundToInt (share * 100.0) << " % of the window is in the framework's light colours";
}
} // namespace FrameworkLight
