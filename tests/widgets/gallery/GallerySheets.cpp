/*
 * Builds test sheets that show a skin's images, typefaces and main window, and renders a sheet to
 * a juce::Image. createGallerySheets() walks the skin's XML tree and makes the sheets; render()
 * then drives one sheet by asking layoutHeight() for its height, sizing it, showing it in a
 * temporary window and taking a snapshot, which runs paint(). Layout has to come before painting,
 * because it fixes the sheet's size and, for image sheets, the tile rectangles that paint() looks
 * up by index. Images, fonts and colours are fetched from the SkinManager while painting, apart
 * from the few fixed colours below.
 */
#include "tests/widgets/gallery/GallerySheets.h"

#include "tests/support/DispatchMessages.h"
#include "widgets/skin/SkinValues.h"

namespace
{
const auto sheetColour = juce::Colour (0xFF1E1F22);
const auto captionColour = juce::Colour (0xFF909090);
const auto outlineColour = juce::Colour (0x80FFFFFF);
constexpr int sheetWidth = 1100;
constexpr int margin = 16;

// Falls back to the default JUCE font at the same height when the skin has no typeface of this
// name, so text still appears and the layout is unaffected.
juce::Font skinFont (const SkinManager& skin, const juce::String& name, float height)
{
    if (auto typeface = skin.getTypeface (name))
        return juce::Font (typeface).withHeight (height);
    return juce::Font (height);
}

// Images are drawn with the opacity of the current colour; draw them whole.
void drawImage (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    // The alpha of an earlier setColour() would otherwise carry over: after outline(), whose
    // colour has alpha 0x80, the next widget's image would come out about half transparent.
    g.setOpacity (1.0f);
    g.drawImageAt (image, x, y);
}

// Recurses depth first, an element's own attributes before those of its children, so names keep
// document order. The match on ".png" is case-sensitive, and an attribute counts whatever it is
// called.
juce::StringArray imageNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeValue (i).endsWith (".png"))
            names.addIfNotAlreadyThere (element.getAttributeValue (i));
    for (auto* child : element.getChildIterator())
        names.addArray (imageNames (*child));
    // addArray() appends a child's names unchecked, so a name shared by parent and child or by two
    // siblings is in the list twice until here. The first occurrence stays.
    names.removeDuplicates (false);
    return names;
}

// Every image a section names, each at 1:1 with its name and size below it.
class ImageSheet : public GallerySheet
{
public:
    ImageSheet (const SkinManager& s, const juce::String& name, juce::StringArray imagesToShow) : GallerySheet (s, name), names (std::move (imagesToShow)) {}

    // Flows the tiles left to right and wraps into rows as tall as their tallest tile. With 180
    // wide tiles, x runs 16, 212, 408, 604, 800; a sixth at 996 would end at 1176, past the limit
    // of 1084, so it starts a new row.
    int layoutHeight() override
    {
        // Starting afresh keeps tiles index for index with names when the layout is run again.
        tiles.clear();
        int x = margin, y = margin, rowHeight = 0;
        for (auto& name : names)
        {
            const auto image = skin.getImage (name);
            // The minimum of 180 leaves room for the caption under small images. A null image
            // measures 0 x 0 and still gets a tile of 180 x 36, so its name shows up with nothing
            // above it.
            const int width = juce::jmax (image.getWidth(), 180);
            const int height = image.getHeight() + captionHeight;
            // The x > margin test stops a tile wider than the sheet from wrapping out of a row
            // that is still empty, which would only add a blank gap. Such a tile stays at the left
            // margin and is cut off at the right edge.
            if (x + width > sheetWidth - margin && x > margin)
            {
                x = margin;
                y += rowHeight + margin;
                rowHeight = 0;
            }
            tiles.add ({ x, y, width, height });
            x += width + margin;
            rowHeight = juce::jmax (rowHeight, height);
        }
        return y + rowHeight + margin;
    }

    // Needs the tiles from layoutHeight(); juce::Array returns an empty rectangle for a missing
    // index, so without them everything would be drawn at the top left corner.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (sheetColour);
        g.setFont (skinFont (skin, "_s.stf", 12.0f));
        for (int i = 0; i < names.size(); ++i)
        {
            const auto image = skin.getImage (names[i]);
            const auto tile = tiles[i];
            drawImage (g, image, tile.getX(), tile.getY());
            g.setColour (captionColour);
            // The caption area is the bottom 36 pixels of the tile: a gap of 4, then two lines of
            // 14 for name and size, which leaves 4 spare.
            const auto caption = juce::Rectangle<int> (tile.getX(), tile.getBottom() - captionHeight + 4, tile.getWidth(), 14);
            g.drawText (names[i], caption, juce::Justification::topLeft);
            g.drawText (juce::String (image.getWidth()) + " x " + juce::String (image.getHeight()), caption.translated (0, 14), juce::Justification::topLeft);
        }
    }

private:
    static constexpr int captionHeight = 36;
    juce::StringArray names;
    // One rectangle per entry of names, in the same order, caption area included.
    juce::Array<juce::Rectangle<int>> tiles;
};

// Every typeface of the archive at the sizes the skin uses.
class TypefaceSheet : public GallerySheet
{
public:
    explicit TypefaceSheet (const SkinManager& s) : GallerySheet (s, "Typefaces") {}

    static constexpr const char* names[] = { "_default.stf", "_s.stf", "_sb.stf", "_si.stf", "_ssb.stf", "_ssbi.stf", "_lug.stf", "_lugb.stf", "_BGM.stf", "_bgp_b.stf", "_luSym.stf" };

    // Eleven names give 16 + 11 * 52 + 16 = 604. A name added to the list makes the sheet taller
    // by itself.
    int layoutHeight() override { return margin + (int) std::size (names) * rowHeight + margin; }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (sheetColour);
        int y = margin;
        for (auto* name : names)
        {
            g.setColour (captionColour);
            g.setFont (skinFont (skin, "_s.stf", 12.0f));
            g.drawText (name, margin, y, 100, 18, juce::Justification::centredLeft);

            g.setColour (juce::Colour (0xFFD8D8D8));
            int x = margin + 100;
            // The columns start at 116, 446 and 776; the last one ends at 1096, just inside the
            // sheet width of 1100, so a fourth size would not fit.
            for (float size : { 12.0f, 15.0f, 18.0f })
            {
                g.setFont (skinFont (skin, name, size));
                // The sample holds characters outside ASCII, which juce::String's plain const
                // char* constructor does not accept, hence fromUTF8().
                const juce::String sample = juce::String::fromUTF8 ("Tavrin 3 \xe2\x80\x93 Cab 1: -12.5 dB \xc3\x87\xc3\x91\xc3\x96 ");
                g.drawText (sample, x, y, 320, 22, juce::Justification::centredLeft);
                x += 330;
            }
            g.setFont (skinFont (skin, name, 15.0f));
            g.drawText ("The quick brown fox jumps over the lazy dog 0123456789 %&()[]", margin + 100, y + 22, 900, 22, juce::Justification::centredLeft);
            y += rowHeight;
        }
    }

private:
    // Holds two text lines of 22 and a gap of 8.
    static constexpr int rowHeight = 52;
};

// The main window as the skin lays it out: title bar, background, every
// widget's art at its place, painted buttons in their colours, and the
// outlines of the areas that panels fill.
class MainWindowSheet : public GallerySheet
{
public:
    explicit MainWindowSheet (const SkinManager& s) : GallerySheet (s, "MainWindow") {}

    int layoutHeight() override
    {
        // Replaces the width that render() set beforehand. paintTitleBar() relies on it through
        // getWidth() to place widgets from the right edge.
        setSize (mainWidth, getHeight());
        return titleHeight() + mainHeight;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        paintTitleBar (g);
        // Moves the origin below the title bar, so positions in the main and menu bar sections
        // count from there. The title bar must therefore be painted first.
        g.setOrigin (0, titleHeight());
        auto* main = skin.getSection ("MainSkin");
        if (main == nullptr)
            return;
        // Widgets are painted in document order, later ones over earlier ones, and the menu bar
        // goes on top of them all.
        for (auto* widget : main->getChildWithTagNameIterator ("Widget"))
            paintWidget (g, *widget);
        if (auto* menuBar = skin.getSection ("MenuBarSkin"))
            paintMenuBar (g, *menuBar);
    }

private:
    static constexpr int mainWidth = 1026;
    static constexpr int mainHeight = 648;
    // Left edge of the connection text, set while painting the status icon. This relies on the
    // icon's element coming before the text's element in the title bar section.
    int statusX = 0;

    // Without a title bar section this is 0, and the main area then starts at the top of the
    // sheet.
    int titleHeight() const
    {
        auto* title = skin.getSection ("TitlebarSkin");
        return title != nullptr ? getSkinInt (*title, "height") : 0;
    }

    void paintTitleBar (juce::Graphics& g)
    {
        auto* title = skin.getSection ("TitlebarSkin");
        if (title == nullptr)
            return;
        const int height = titleHeight();
        g.setGradientFill ({ parseSkinColour (title->getStringAttribute ("gradientTop")), 0.0f, 0.0f, parseSkinColour (title->getStringAttribute ("gradientBtm")), 0.0f, (float) height, false });
        g.fillRect (0, 0, getWidth(), height);
        g.setColour (getSkinColour (*title, "fontColor"));
        g.setFont (skinFont (skin, title->getStringAttribute ("font"), (float) getSkinReal (*title, "fontSize")));
        g.drawText ("New Session", 0, 0, getWidth(), height, juce::Justification::centred);

        for (auto* widget : title->getChildWithTagNameIterator ("Widget"))
        {
            const auto name = widget->getStringAttribute ("name");
            if (name == "connectionStatusIcon")
            {
                const auto icon = skin.getImage (widget->getStringAttribute ("iconDisconnected"));
                drawImage (g, icon, getSkinInt (*widget, "positionX"), getSkinInt (*widget, "positionY"));
                // Leaves 6 pixels after the icon: at position 10 with a width of 16, the text
                // starts at 32.
                statusX = getSkinInt (*widget, "positionX") + icon.getWidth() + 6;
            }
            else if (name == "connectionStatus")
            {
                g.setColour (getSkinColour (*widget, "fontColor"));
                g.setFont (skinFont (skin, title->getStringAttribute ("font"), (float) getSkinReal (*widget, "fontSize")));
                g.drawText ("Not Connected", statusX, 0, 200, height, juce::Justification::centredLeft);
            }
            else if (widget->hasAttribute ("upImage"))
            {
                // Here positionX is added to the sheet's width, so a negative value counts from
                // the right edge: -30 gives 1026 - 30 = 996.
                drawImage (g, skin.getImage (widget->getStringAttribute ("upImage")), getWidth() + getSkinInt (*widget, "positionX"), getSkinInt (*widget, "positionY"));
            }
        }
    }

    void paintMenuBar (juce::Graphics& g, const juce::XmlElement& menuBar)
    {
        const juce::Rectangle<int> area (getSkinInt (menuBar, "positionX"), getSkinInt (menuBar, "positionY"), getSkinInt (menuBar, "width"), getSkinInt (menuBar, "height"));
        // Must be set before the loop, which measures each item with the current font.
        g.setFont (skinFont (skin, menuBar.getStringAttribute ("font"), (float) getSkinReal (menuBar, "fontSize")));
        int x = area.getX() + 8;
        for (auto* item : { "File", "Edit", "Tools", "Device", "Help" })
        {
            // One item is drawn as selected so that both text colours can be seen. Wrapping item
            // in juce::String compares the text instead of the pointers.
            g.setColour (getSkinColour (menuBar, juce::String (item) == "Tools" ? "topLevelTextColorSelected" : "topLevelTextColor"));
            // The extra 20 gives 10 pixels on either side of the centred text.
            const int width = g.getCurrentFont().getStringWidth (item) + 20;
            g.drawText (item, x, area.getY(), width, area.getHeight(), juce::Justification::centred);
            x += width;
        }
    }

    // Chooses how to draw a widget from its name or its attributes. A widget that matches no
    // branch is left out without notice.
    void paintWidget (juce::Graphics& g, const juce::XmlElement& widget)
    {
        const auto name = widget.getStringAttribute ("name");
        const auto position = getSkinPosition (widget);

        // The first match wins, so order matters: a widget with both upImage and labelText is
        // drawn as an image, not as a button. The background ignores its position and is drawn at
        // 0, 0. For SelectorBox and MixerBox the outline is moved down 110 and shrunk by 4 on each
        // side, so 200 x 100 at (10, 20) becomes 192 x 92 at (14, 134).
        if (name == "TavrinBackground")
            drawImage (g, skin.getImage (widget.getStringAttribute ("icon")), 0, 0);
        else if (name == "SaveExportBox")
            drawImage (g, skin.getImage (widget.getStringAttribute ("icon")), position.getX(), position.getY());
        else if (widget.hasAttribute ("upImage"))
            drawImage (g, skin.getImage (widget.getStringAttribute ("upImage")), position.getX(), position.getY());
        else if (widget.hasAttribute ("labelText"))
            paintButton (g, widget, position);
        else if (name == "progressBar")
            paintProgressBar (g, widget);
        else if (name == "mixModeLabel" || name == "LumaspanLabel")
            paintLabel (g, widget, position, name == "LumaspanLabel" ? juce::String::fromUTF8 ("indicates Lumaspan\xc3\x91") : widget.getStringAttribute ("text"));
        else if (name == "SelectorMixerViewport" || name == "BrowserBox")
            outline (g, name == "BrowserBox" ? juce::Rectangle<int> (position.getX(), position.getY(), skin.getImage (widget.getStringAttribute ("icon")).getWidth(), skin.getImage (widget.getStringAttribute ("icon")).getHeight()) : juce::Rectangle<int> (position.getX(), position.getY(), 627, getSkinInt (widget, "height")), name);
        else if (name == "SelectorBox" || name == "MixerBox")
            outline (g, position.translated (0, 110).reduced (4), name);
    }

    void paintButton (juce::Graphics& g, const juce::XmlElement& widget, juce::Rectangle<int> position)
    {
        // Up state, as the painted button will draw it from these colours.
        const auto area = position.toFloat().reduced (0.5f);
        const auto corner = (float) getSkinReal (widget, "buttonCornerSize");
        // The gradient runs from the top to the bottom edge of the button, so both colours are
        // reached whatever its height.
        g.setGradientFill ({ getSkinColour (widget, "fillNormalColor1"), 0.0f, area.getY(), getSkinColour (widget, "fillNormalColor2"), 0.0f, area.getBottom(), false });
        g.fillRoundedRectangle (area, corner);
        g.setColour (getSkinColour (widget, "borderNormalColor"));
        g.drawRoundedRectangle (area, corner, (float) getSkinReal (widget, "borderThickness"));
        g.setColour (getSkinColour (widget, "labelNormalColor"));
        g.setFont (skinFont (skin, widget.getStringAttribute ("labelFont"), (float) getSkinReal (widget, "labelFontSize")));
        g.drawText (widget.getStringAttribute ("labelText"), position, juce::Justification (getSkinJustification (widget, "labelJustify", 36)));
    }

    void paintProgressBar (juce::Graphics& g, const juce::XmlElement& widget)
    {
        // The area comes from the widget's own bounds attribute, not from the position that the
        // other widgets use.
        const auto area = getSkinRectangle (widget, "bounds");
        g.setColour (getSkinColour (widget, "backgroundColor"));
        g.fillRoundedRectangle (area.toFloat(), 3.0f);
        g.setColour (getSkinColour (widget, "foregroundColor"));
        // Drawn half full so that foreground and background colours both show.
        g.fillRoundedRectangle (area.withWidth (area.getWidth() / 2).toFloat(), 3.0f);
        g.setColour (juce::Colour (0xFFD8D8D8));
        g.setFont (skinFont (skin, "_s.stf", 13.0f));
        g.drawText (widget.getStringAttribute ("text"), area, juce::Justification::centred);
    }

    // The text is passed in because one caller's label uses a fixed string instead of the widget's
    // text attribute.
    void paintLabel (juce::Graphics& g, const juce::XmlElement& widget, juce::Rectangle<int> position, const juce::String& text)
    {
        g.setColour (getSkinColour (widget, "fontColor"));
        g.setFont (skinFont (skin, widget.getStringAttribute ("font"), (float) getSkinReal (widget, "fontSize")));
        g.drawText (text, position, juce::Justification (getSkinJustification (widget, "textJustify")));
    }

    void outline (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& name)
    {
        g.setColour (outlineColour);
        const float dashes[] = { 4.0f, 4.0f };
        juce::Path border;
        // A stroke is centred on its path, so the half pixel inset puts the 1 pixel line on whole
        // pixels and inside the area.
        border.addRectangle (area.toFloat().reduced (0.5f));
        juce::Path dashed;
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, border, dashes, 2);
        // createDashedStroke() yields the outlines of the dashes as a shape, which has to be
        // filled rather than stroked.
        g.fillPath (dashed);
        g.setFont (skinFont (skin, "_s.stf", 12.0f));
        g.drawText (name, area.reduced (6), juce::Justification::topLeft);
    }
};

} // namespace

GallerySheet::GallerySheet (const SkinManager& s, const juce::String& name) : skin (s)
{
    setName (name);
}

// Runs layout, window and snapshot in that order, and must be called on the message thread because
// it puts a window on the desktop.
juce::Image GallerySheet::render()
{
    // Gives layoutHeight() a default width to start from; the height is not known yet.
    setSize (sheetWidth, 0);
    // A sheet may set its own width while it lays out: read it after.
    const int height = layoutHeight();
    setSize (getWidth(), height);
    juce::DocumentWindow window (getName(), sheetColour, 0);
    // The window fits itself to the sheet, which must have its final size by now. Non-owned means
    // that the window will not delete the sheet, which belongs to the caller.
    window.setContentNonOwned (this, true);
    window.setTopLeftPosition (0, 0);
    window.setVisible (true);
    // Lets messages caused by showing the window be handled before the snapshot is taken.
    dispatchMessagesFor (50);

    // Covers the sheet's own bounds only, so the window's frame and title bar are not in the
    // image.
    const auto image = createComponentSnapshot (getLocalBounds());
    // Detaches the sheet before the local window is destroyed, as the sheet lives on after this
    // call.
    window.clearContentComponent();
    return image;
}

// Returns one image sheet for each top-level section that names an image, in document order and
// titled with the section's tag, then the typeface and main window sheets. Without a skin root
// only those last two are returned.
std::vector<std::unique_ptr<GallerySheet>> createGallerySheets (const SkinManager& skin)
{
    std::vector<std::unique_ptr<GallerySheet>> sheets;
    if (auto* root = skin.getSkinRoot())
    {
        for (auto* section : root->getChildIterator())
        {
            auto names = imageNames (*section);
            if (! names.isEmpty())
                sheets.push_back (std::make_unique<ImageSheet> (skin, section->getTagName(), std::move (names)));
        }
    }
    sheets.push_back (std::make_unique<TypefaceSheet> (skin));
    sheets.push_back (std::make_unique<MainWindowSheet> (skin));
    return sheets;
}
