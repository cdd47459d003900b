#include "tests/widgets/TextContrast.h"

#include <cmath>
#include <map>

namespace
{
double luminance (juce::Colour c)
{
    const auto linear = [] (juce::uint8 channel)
    {
        const auto v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
}

double ratio (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}
} // namespace

namespace TextContrast
{
double ofTextIn (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    if (counts.empty())
        return 1.0;

    const auto background = juce::Colour (std::max_element (counts.begin(), counts.end(), [] (auto& a, auto& b)
                                                            { return a.second < b.second; })
                                              ->first);
    double best = 1.0;
    for (auto& entry : counts)
        best = std::max (best, ratio (background, juce::Colour (entry.first)));
    return best;
}
} // namespace TextContrast
