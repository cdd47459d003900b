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

juce::Colour mostCommonColour (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    if (counts.empty())
        return {};
    return juce::Colour (std::max_element (counts.begin(), counts.end(), [] (auto& a, auto& b)
                                           { return a.second < b.second; })
                             ->first);
}

/** The software renderer, noting where each glyph's ink goes and in what
    colour; with text left out it draws everything but the glyphs. */
class GlyphNotingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    GlyphNotingRenderer (const juce::Image& image, bool withText)
        : juce::LowLevelGraphicsSoftwareRenderer (image), drawsText (withText)
    {
    }

    // A layer is drawn into an image of its own, placed at its clip's corner.
    void beginTransparencyLayer (float opacity) override
    {
        const auto corner = stack->clip != nullptr ? stack->clip->getClipBounds().getPosition() : juce::Point<int>();
        layers.push_back ({ opacity, corner });
        juce::LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }

    void endTransparencyLayer() override
    {
        if (! layers.empty())
            layers.pop_back();
        juce::LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& placement) override
    {
        if (! drawsText)
            return;
        note (glyphNumber, placement);
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, placement);
    }

    struct Noted
    {
        juce::Rectangle<int> area;
        juce::Colour colour;
    };
    std::vector<Noted> glyphs;

private:
    void note (int glyphNumber, const juce::AffineTransform& placement)
    {
        auto& state = *stack;
        if (state.clip == nullptr)
            return;
        juce::Path outline;
        state.font.getTypefacePtr()->getOutlineForGlyph (glyphNumber, outline);
        if (outline.isEmpty())
            return;
        const auto height = state.font.getHeight();
        const auto toDevice = state.transform.getTransformWith (juce::AffineTransform::scale (height * state.font.getHorizontalScale(), height)
                                                                    .followedBy (placement));
        auto area = outline.getBoundsTransformed (toDevice).getSmallestIntegerContainer().getIntersection (state.clip->getClipBounds());
        if (area.isEmpty())
            return;

        const auto& fill = state.fillType;
        auto colour = fill.isColour() ? fill.colour : fill.isGradient() ? fill.gradient->getColourAtPosition (0.5)
                                                                        : juce::Colour();
        for (const auto& layer : layers)
        {
            colour = colour.withMultipliedAlpha (layer.opacity);
            area += layer.corner;
        }
        glyphs.push_back ({ area, colour });
    }

    struct Layer
    {
        float opacity;
        juce::Point<int> corner;
    };

    bool drawsText;
    std::vector<Layer> layers;
};

juce::Image paint (juce::Component& component, bool withText, std::vector<GlyphNotingRenderer::Noted>* glyphs)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true, juce::SoftwareImageType());
    {
        GlyphNotingRenderer renderer (image, withText);
        juce::Graphics g (renderer);
        component.paintEntireComponent (g, true);
        if (glyphs != nullptr)
            *glyphs = std::move (renderer.glyphs);
    }
    return image;
}

// A glyph drawn over by a later one at much the same place (a text and its
// shadow, a text painted twice) is seen as the later one.
bool drawnOver (const std::vector<GlyphNotingRenderer::Noted>& noted, size_t index)
{
    const auto area = noted[index].area;
    for (auto later = index + 1; later < noted.size(); ++later)
    {
        const auto shared = area.getIntersection (noted[later].area);
        if (shared.getWidth() * shared.getHeight() * 2 >= area.getWidth() * area.getHeight())
            return true;
    }
    return false;
}

bool anyPixelDiffers (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}
} // namespace

namespace TextContrast
{
double ratio (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

double ofTextIn (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    if (counts.empty())
        return 1.0;

    const auto background = mostCommonColour (image, area);
    double best = 1.0;
    for (auto& entry : counts)
        best = std::max (best, ratio (background, juce::Colour (entry.first)));
    return best;
}

std::vector<Glyph> glyphsDrawnBy (juce::Component& component)
{
    std::vector<GlyphNotingRenderer::Noted> noted;
    const auto withText = paint (component, true, &noted);
    const auto withoutText = paint (component, false, nullptr);

    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < noted.size(); ++i)
    {
        const auto& n = noted[i];
        const auto area = n.area.getIntersection (withoutText.getBounds());
        if (area.isEmpty() || n.colour.getAlpha() == 0)
            continue;
        const auto background = mostCommonColour (withoutText, area);
        // Text that differs from its background shows wherever it is not covered.
        const auto colour = background.overlaidWith (n.colour);
        const bool seen = ! drawnOver (noted, i) && (anyPixelDiffers (withText, withoutText, area) || ratio (colour, background) < 1.1);
        glyphs.push_back ({ area, colour, background, seen });
    }
    return glyphs;
}
} // namespace TextContrast
