#include "tests/widgets/TextContrast.h"

#include "widgets/skin/SkinManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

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

/** A picture's pixels, read without a lock taken for each. */
class Pixels
{
public:
    explicit Pixels (const juce::Image& image) : data (image, juce::Image::BitmapData::readOnly) {}

    bool contains (juce::Point<int> p) const { return p.x >= 0 && p.y >= 0 && p.x < data.width && p.y < data.height; }
    juce::Colour at (juce::Point<int> p) const { return data.getPixelColour (p.x, p.y); }

    juce::Colour mostCommonIn (juce::Rectangle<int> area) const
    {
        std::map<juce::uint32, int> counts;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (contains ({ x, y }))
                    ++counts[at ({ x, y }).getARGB()];
        if (counts.empty())
            return {};
        return juce::Colour (std::max_element (counts.begin(), counts.end(), [] (auto& a, auto& b)
                                               { return a.second < b.second; })
                                 ->first);
    }

private:
    juce::Image::BitmapData data;
};

/** A text's colour and background at one pixel, and their ratio. */
struct PixelPair
{
    juce::Colour colour, background;
    double contrast = 1.0;
};

PixelPair pairOf (juce::Colour colour, juce::Colour background)
{
    return { colour, background, TextContrast::ratio (colour, background) };
}

/** The pair in the middle of the contrasts: a text reads as most of its ink
    does, not as the odd pixel where it crosses a grid line. */
PixelPair middleOf (std::vector<PixelPair>& pairs)
{
    const auto middle = pairs.begin() + (std::ptrdiff_t) (pairs.size() / 2);
    std::nth_element (pairs.begin(), middle, pairs.end(), [] (auto& a, auto& b)
                      { return a.contrast < b.contrast; });
    return *middle;
}

/** How a paint draws the text: as it is, not at all, each glyph filled
    solid over its whole box, so that every pixel of its ink shows the text's
    colour as the picture would, whatever part of the pixel its strokes cover,
    or the glyphs as they are but no words in the pictures. */
enum class TextPaint
{
    asDrawn,
    leftOut,
    solid,
    wordsLeftOut
};

/** A picture with words in it, and the same picture with its words left out:
    each area of words filled with its ground. */
struct WordedPicture
{
    const TextContrast::WordsInImage* words;
    juce::Image withoutWords;
};

std::vector<WordedPicture> withWordsLeftOut (const std::vector<TextContrast::WordsInImage>& pictures)
{
    std::vector<WordedPicture> worded;
    for (const auto& words : pictures)
    {
        auto bare = words.image.createCopy();
        for (auto area : words.areas)
            bare.clear (area, Pixels (words.image).mostCommonIn (area));
        worded.push_back ({ &words, bare });
    }
    return worded;
}

/** The software renderer, noting where each glyph's ink goes and in what
    colour, and where each picture with words in it is drawn. */
class NotingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        juce::Rectangle<int> area;
        juce::Colour colour;
    };

    /** A picture with words drawn: from its pixels to the painted picture's. */
    struct Drawn
    {
        const TextContrast::WordsInImage* words;
        juce::AffineTransform toPicture;
        juce::Rectangle<int> clip;
    };

    NotingRenderer (const juce::Image& image, TextPaint textPaint, const std::vector<WordedPicture>& pictures)
        : juce::LowLevelGraphicsSoftwareRenderer (image), paint (textPaint), wordedPictures (pictures)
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
        juce::Path outline;
        stack->font.getTypefacePtr()->getOutlineForGlyph (glyphNumber, outline);
        const auto height = stack->font.getHeight();
        const auto toUser = juce::AffineTransform::scale (height * stack->font.getHorizontalScale(), height).followedBy (placement);
        if (paint == TextPaint::asDrawn || paint == TextPaint::wordsLeftOut)
        {
            note (outline, toUser);
            juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, placement);
        }
        else if (paint == TextPaint::solid && ! outline.isEmpty() && height > 0.0f)
        {
            juce::Path box;
            box.addRectangle (outline.getBounds().expanded (1.0f / height));
            fillPath (box, toUser);
        }
    }

    void drawImage (const juce::Image& image, const juce::AffineTransform& placement) override
    {
        for (const auto& picture : wordedPictures)
            if (picture.words->image == image)
            {
                if (paint == TextPaint::leftOut || paint == TextPaint::wordsLeftOut)
                    return juce::LowLevelGraphicsSoftwareRenderer::drawImage (picture.withoutWords, placement);
                if (paint == TextPaint::asDrawn && stack->clip != nullptr)
                    drawn.push_back ({ picture.words, inPicture (stack->transform.getTransformWith (placement)), inPicture (stack->clip->getClipBounds()) });
            }
        juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, placement);
    }

    std::vector<Glyph> glyphs;
    std::vector<Drawn> drawn;

private:
    void note (const juce::Path& outline, const juce::AffineTransform& toUser)
    {
        if (stack->clip == nullptr || outline.isEmpty())
            return;
        const auto toDevice = stack->transform.getTransformWith (toUser);
        const auto area = outline.getBoundsTransformed (toDevice).getSmallestIntegerContainer().getIntersection (stack->clip->getClipBounds());
        if (area.isEmpty())
            return;

        const auto& fill = stack->fillType;
        auto colour = fill.isColour() ? fill.colour : fill.isGradient() ? fill.gradient->getColourAtPosition (0.5)
                                                                        : juce::Colour();
        for (const auto& layer : layers)
            colour = colour.withMultipliedAlpha (layer.opacity);
        glyphs.push_back ({ inPicture (area), colour });
    }

    juce::Point<int> layerCorner() const
    {
        juce::Point<int> corner;
        for (const auto& layer : layers)
            corner += layer.corner;
        return corner;
    }

    juce::Rectangle<int> inPicture (juce::Rectangle<int> area) const { return area + layerCorner(); }

    juce::AffineTransform inPicture (const juce::AffineTransform& transform) const
    {
        const auto corner = layerCorner().toFloat();
        return transform.translated (corner.x, corner.y);
    }

    struct Layer
    {
        float opacity;
        juce::Point<int> corner;
    };

    TextPaint paint;
    const std::vector<WordedPicture>& wordedPictures;
    std::vector<Layer> layers;
};

struct Painted
{
    juce::Image picture;
    std::vector<NotingRenderer::Glyph> glyphs;
    std::vector<NotingRenderer::Drawn> drawn;
};

Painted paintComponent (juce::Component& component, TextPaint textPaint, const std::vector<WordedPicture>& pictures)
{
    Painted painted;
    painted.picture = juce::Image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true, juce::SoftwareImageType());
    NotingRenderer renderer (painted.picture, textPaint, pictures);
    {
        juce::Graphics g (renderer);
        component.paintEntireComponent (g, true);
    }
    painted.glyphs = std::move (renderer.glyphs);
    painted.drawn = std::move (renderer.drawn);
    return painted;
}

// A glyph drawn over by a later one at much the same place (a text and its
// shadow, a text painted twice) is seen as the later one.
bool drawnOver (const std::vector<NotingRenderer::Glyph>& glyphs, size_t index)
{
    const auto area = glyphs[index].area;
    for (auto later = index + 1; later < glyphs.size(); ++later)
    {
        const auto shared = area.getIntersection (glyphs[later].area);
        if (shared.getWidth() * shared.getHeight() * 2 >= area.getWidth() * area.getHeight())
            return true;
    }
    return false;
}

/** The pixels of a glyph's area where the text changed the picture, each
    paired: the solid text's colour there against the picture without text. */
std::vector<PixelPair> inkOf (juce::Rectangle<int> area, const Pixels& drawn, const Pixels& withoutText, const Pixels& solid)
{
    std::vector<PixelPair> ink;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const juce::Point<int> p { x, y }; drawn.contains (p) && drawn.at (p) != withoutText.at (p))
                ink.push_back (pairOf (solid.at (p), withoutText.at (p)));
    return ink;
}

/** The words of one area of a picture as the painted picture shows them: the
    picture's fully inked pixels (those as far from its ground as any), each
    where the painted picture has it, against the same pixel painted with the
    words left out. Ink that the words did not change there is covered (by a
    panel opened over it) and does not show. */
std::optional<PixelPair> wordsShown (const NotingRenderer::Drawn& drawn, juce::Rectangle<int> area, const Pixels& painted, const Pixels& withoutWords)
{
    const Pixels source (drawn.words->image);
    const auto ground = source.mostCommonIn (area);
    double strongest = 1.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            strongest = std::max (strongest, TextContrast::ratio (source.at ({ x, y }), ground));

    std::vector<PixelPair> pairs;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto colour = source.at ({ x, y });
            if (colour == ground || TextContrast::ratio (colour, ground) < 0.95 * strongest)
                continue;
            const auto placed = juce::Point<float> (x + 0.5f, y + 0.5f).transformedBy (drawn.toPicture);
            const juce::Point<int> p ((int) std::floor (placed.x), (int) std::floor (placed.y));
            if (drawn.clip.contains (p) && painted.contains (p) && painted.at (p) != withoutWords.at (p))
                pairs.push_back (pairOf (painted.at (p), withoutWords.at (p)));
        }
    if (pairs.empty())
        return {};
    return middleOf (pairs);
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
    const Pixels pixels (image);
    const auto background = pixels.mostCommonIn (area);
    double best = 1.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixels.contains ({ x, y }))
                best = std::max (best, ratio (background, pixels.at ({ x, y })));
    return best;
}

std::vector<WordsInImage> wordsInSkin (const SkinManager& skin)
{
    // The plots' scales: dB or milliseconds down the left, Hz or samples along
    // the bottom, outside the curve area.
    std::vector<WordsInImage> words;
    for (auto* name : { "plot_frequency.png", "plot_time.png" })
    {
        const auto image = skin.getImage (name);
        words.push_back ({ name, image, { { 2, 2, 30, 152 }, { 2, 158, image.getWidth() - 4, 18 } } });
    }
    return words;
}

std::vector<ShownText> textsShownBy (juce::Component& component, const std::vector<WordsInImage>& pictures)
{
    const auto worded = withWordsLeftOut (pictures);
    const auto drawn = paintComponent (component, TextPaint::asDrawn, worded);
    const auto withoutText = paintComponent (component, TextPaint::leftOut, worded);
    const auto solid = paintComponent (component, TextPaint::solid, worded);
    const Pixels drawnPixels (drawn.picture), bare (withoutText.picture), solidPixels (solid.picture);

    std::vector<ShownText> shown;
    for (size_t i = 0; i < drawn.glyphs.size(); ++i)
    {
        const auto& glyph = drawn.glyphs[i];
        if (glyph.colour.getAlpha() == 0 || drawnOver (drawn.glyphs, i))
            continue;
        auto ink = inkOf (glyph.area, drawnPixels, bare, solidPixels);
        if (ink.empty())
        {
            // Nothing changed: the glyph is covered, or its colour is its
            // ground's, and then it cannot be read at all.
            const auto ground = bare.mostCommonIn (glyph.area);
            if (ratio (ground.overlaidWith (glyph.colour), ground) < 1.1)
                shown.push_back ({ glyph.area, ground.overlaidWith (glyph.colour), ground, ratio (ground.overlaidWith (glyph.colour), ground), {} });
            continue;
        }
        const auto middle = middleOf (ink);
        shown.push_back ({ glyph.area, middle.colour, middle.background, middle.contrast, {} });
    }

    if (drawn.drawn.empty())
        return shown;
    // The words are measured against the picture that differs from the
    // painted one in them alone: the glyphs of a panel over them stay.
    const auto withoutWords = paintComponent (component, TextPaint::wordsLeftOut, worded);
    const Pixels wordless (withoutWords.picture);
    for (const auto& placed : drawn.drawn)
        for (auto area : placed.words->areas)
            if (auto words = wordsShown (placed, area, drawnPixels, wordless))
                shown.push_back ({ area.toFloat().transformedBy (placed.toPicture).getSmallestIntegerContainer(), words->colour, words->background, words->contrast, placed.words->name });
    return shown;
}
} // namespace TextContrast
