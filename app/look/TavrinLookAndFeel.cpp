/*
 * Draws the program's windows, alert boxes, menus, buttons and level meter with the skin's
 * colours, fonts and images. The constructor applies the built-in palette, so widgets have colours
 * before a skin is read; reloadSkin then sends each section it finds to its reader, which sets
 * framework colour ids or fills members. Skin tables cover the widgets nested in three of the
 * sections. The drawing methods run when the framework paints and use whatever the readers left,
 * so a changed skin shows at the next repaint.
 */
#include "app/look/TavrinLookAndFeel.h"

#include "resources/EmbeddedSkin.h"
#include "widgets/FontHeight.h"
#include "widgets/MiddleElision.h"

#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinTable.h"
#include "widgets/skin/SkinValues.h"

namespace
{
// The skin's primary text colour: button captions read at better than 8 : 1 on
// the buttons' fill.
const juce::Colour buttonTextColour (0xFFD8D8D8);

// Narrows the skin's number to the float that fonts and corner sizes take.
float readSize (const juce::XmlElement& element, const char* attribute)
{
    return (float) getSkinReal (element, attribute);
}
} // namespace

TavrinLookAndFeel::TavrinLookAndFeel (SkinManager& skinToUse)
    : skin (skinToUse)
{
    // With native boxes off, the framework builds alert boxes itself and so comes through
    // createAlertWindow and drawAlertBox below.
    setUsingNativeAlertWindows (false);
    EmbeddedSkin::installCarriedFaces();
    // Faces the framework resolved before are forgotten: from now on every
    // font resolves to a carried face.
    juce::Typeface::clearTypefaceCache();
    // Gives the framework's widgets the built-in colours, which hold until reloadSkin meets a
    // "PaletteSkin" section.
    palette.applyTo (*this);
    // The framework's black captions would be unreadable on the skin's dark
    // buttons, the "OK" of every alert box among them.
    setColour (juce::TextButton::textColourOffId, buttonTextColour);
    // A toggled button takes the same caption colour; drawButtonText picks between the two ids.
    setColour (juce::TextButton::textColourOnId, buttonTextColour);
}

TavrinLookAndFeel::~TavrinLookAndFeel() = default;

// May be called again for another skin. Nothing is reset first: a section the new skin lacks
// leaves the values of the one before in place.
void TavrinLookAndFeel::reloadSkin()
{
    // Without a loaded skin the look stays as the constructor made it.
    if (! skin.isLoaded())
        return;

    using Reader = void (TavrinLookAndFeel::*) (const juce::XmlElement&);
    // Pairs a section's name with the member function that reads it. The readers after the
    // palette's set colour ids that SkinPalette::applyTo does not touch, so the order of the rows
    // does not matter as they stand; keep the palette first if a reader is ever to override one of
    // its colours.
    const std::pair<const char*, Reader> sections[] = {
        { "PaletteSkin", &TavrinLookAndFeel::readPaletteSkin },
        { "PopupMenuSkin", &TavrinLookAndFeel::readPopupMenuSkin },
        { "MenuBarSkin", &TavrinLookAndFeel::readMenuBarSkin },
        { "AlertWindowSkin", &TavrinLookAndFeel::readAlertWindowSkin },
        { "TitlebarSkin", &TavrinLookAndFeel::readTitlebarSkin },
        { "ComboBoxSkin", &TavrinLookAndFeel::readComboBoxSkin },
        { "ButtonSkin", &TavrinLookAndFeel::readButtonSkin },
        { "TextEditorSkin", &TavrinLookAndFeel::readTextEditorSkin },
        { "InputMeterSkin", &TavrinLookAndFeel::readInputMeterSkin },
        { "GenericDialog", &TavrinLookAndFeel::readGenericDialog },
    };
    for (auto& [name, read] : sections)
        if (auto* section = skin.getSection (name))
            (this->*read) (*section);
    // Typefaces the framework cached may belong to the former skin. Dropping them makes fonts
    // resolve anew, after the sections above have been read.
    juce::Typeface::clearTypefaceCache();
}

// The framework's request for the face behind a font; the skin decides, so fonts that name no
// carried face are its matter too.
juce::Typeface::Ptr TavrinLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    return skin.typefaceForFont (font);
}

// Builds a font from two attributes, one for the face and one for the size. When the skin yields
// no typeface, the framework's default face is used at the same clamped height, so the layout
// keeps its size.
juce::Font TavrinLookAndFeel::readFont (const juce::XmlElement& element, const char* typefaceAttribute, const char* sizeAttribute) const
{
    const auto height = clampFontHeight (readSize (element, sizeAttribute));
    if (auto typeface = skin.readTypeface (element, typefaceAttribute))
        return juce::Font (typeface).withHeight (height);
    return juce::Font (height);
}

// Wraps an image attribute as a drawable. The pointer returned is not null whatever the image
// holds, so a null image in TitleButtonImages means that the button's record has not been read.
std::unique_ptr<juce::Drawable> TavrinLookAndFeel::readDrawable (const juce::XmlElement& element, const char* attribute) const
{
    auto image = std::make_unique<juce::DrawableImage>();
    image->setImage (skin.readImage (element, attribute));
    return image;
}

// The look keeps copies of the colours, so they are handed over again after the read. The palette
// member also serves directly, in drawPopupMenuItem and drawLevelMeter.
void TavrinLookAndFeel::readPaletteSkin (const juce::XmlElement& section)
{
    palette.read (section);
    palette.applyTo (*this);
}

void TavrinLookAndFeel::readPopupMenuSkin (const juce::XmlElement& section)
{
    setColour (juce::PopupMenu::backgroundColourId, getSkinColour (section, "menuBackgroundColor"));
    setColour (juce::PopupMenu::headerTextColourId, getSkinColour (section, "fontHeaderColor"));
    setColour (juce::PopupMenu::textColourId, getSkinColour (section, "fontColor"));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, getSkinColour (section, "itemHighlightedColor"));
    setColour (juce::PopupMenu::highlightedTextColourId, getSkinColour (section, "fontHighlightedColor"));
    // The border goes into a member, not a colour id; drawPopupMenuBackground draws with it.
    menuBorderColour = getSkinColour (section, "menuBorderColor");
    popupMenuFont = readFont (section, "font", "fontSize");
    // The size as the skin gives it, beside a font whose height readFont has clamped: the two can
    // differ for extreme values.
    popupFontSize = readSize (section, "fontSize");
}

void TavrinLookAndFeel::readMenuBarSkin (const juce::XmlElement& section)
{
    topLevelTextColour = getSkinColour (section, "topLevelTextColor");
    topLevelSelectedTextColour = getSkinColour (section, "topLevelTextColorSelected");
    menuBarFont = readFont (section, "font", "fontSize");
    // A missing number reads as 0.
    menuBarBounds = { section.getIntAttribute ("positionX"), section.getIntAttribute ("positionY"), section.getIntAttribute ("width"), section.getIntAttribute ("height") };
}

void TavrinLookAndFeel::readAlertWindowSkin (const juce::XmlElement& section)
{
    // These three come before the tooltip colours, which are read back from them with findColour.
    setColour (juce::AlertWindow::backgroundColourId, getSkinColour (section, "backgroundColor"));
    setColour (juce::AlertWindow::textColourId, getSkinColour (section, "fontColor"));
    setColour (juce::AlertWindow::outlineColourId, getSkinColour (section, "borderColor"));
    // Tooltips are small boxes of the same kind.
    setColour (juce::TooltipWindow::backgroundColourId, findColour (juce::AlertWindow::backgroundColourId));
    setColour (juce::TooltipWindow::textColourId, findColour (juce::AlertWindow::textColourId));
    setColour (juce::TooltipWindow::outlineColourId, findColour (juce::AlertWindow::outlineColourId));
    alertFont = readFont (section, "font", "fontSize");
    alertFontSize = readSize (section, "fontSize");
    // Message sizes count as the text's em, like a page's 15 px text, where the
    // other sizes of the skin count the font's whole height.
    messageFont = readFont (section, "msgFont", "msgFontSize").withPointHeight (clampFontHeight (readSize (section, "msgFontSize")));
    // Kept as written in the skin, without the clamp or the em conversion applied to messageFont.
    messageFontSize = readSize (section, "msgFontSize");

    // The icons sit in records nested in the section; the table's entries store them.
    bindRecords (*this, skin, section, alertSkinTable());
}

void TavrinLookAndFeel::readTitlebarSkin (const juce::XmlElement& section)
{
    titleGradientTop = getSkinColour (section, "gradientTop");
    titleGradientBottom = getSkinColour (section, "gradientBtm");
    // An absent height gives 0, as the framework's attribute reader does.
    titleBarHeight = section.getIntAttribute ("height");
    // Used at this size in the main window's bar; other windows take the face and scale it to
    // their own bar's height in drawDocumentWindowTitleBar.
    titleFont = readFont (section, "font", "fontSize");
    titleFontColour = getSkinColour (section, "fontColor");

    bindRecords (*this, skin, section, titlebarSkinTable());
}

// Fills one button's art, tooltip and place. The x values are offsets from the right end of the
// title bar, as positionDocumentWindowButtons adds them to it, so a button inside the bar has a
// negative one.
void TavrinLookAndFeel::readTitleButton (const juce::XmlElement& widget, TitleButtonImages& button, bool withDialogPosition)
{
    button.up = readDrawable (widget, "upImage");
    button.over = readDrawable (widget, "overImage");
    button.down = readDrawable (widget, "downImage");
    button.toolTip = widget.getStringAttribute ("toolTip");
    button.x = widget.getIntAttribute ("positionX");
    button.y = widget.getIntAttribute ("positionY");
    // The close button also appears in dialogs and has a second place there; without the flag the
    // dialog fields keep what they held.
    if (withDialogPosition)
    {
        button.dialogX = widget.getIntAttribute ("positionXDialog");
        button.dialogY = widget.getIntAttribute ("positionYDialog");
    }
}

// The skin's attributes carry the names of the framework's own colour ids. The combo box's
// background and text colours come from the palette instead.
void TavrinLookAndFeel::readComboBoxSkin (const juce::XmlElement& section)
{
    setColour (juce::ComboBox::outlineColourId, getSkinColour (section, "outlineColourId"));
    setColour (juce::ComboBox::buttonColourId, getSkinColour (section, "buttonColourId"));
    setColour (juce::ComboBox::arrowColourId, getSkinColour (section, "arrowColourId"));
}

// The fill id is set in any case, while the members drawButtonBackground uses change only when the
// skin gives a value. Sizes are tested for the attribute's presence, colours for text in it, so a
// colour attribute left empty keeps the present colour.
void TavrinLookAndFeel::readButtonSkin (const juce::XmlElement& section)
{
    setColour (juce::TextButton::buttonColourId, getSkinColour (section, "buttonColourId"));
    if (section.hasAttribute ("buttonCornerSize"))
        buttonCornerSize = readSize (section, "buttonCornerSize");
    if (section.hasAttribute ("borderThickness"))
        buttonBorderThickness = readSize (section, "borderThickness");
    if (section.getStringAttribute ("borderNormalColor").isNotEmpty())
        buttonBorderColour = getSkinColour (section, "borderNormalColor");
    if (section.getStringAttribute ("fillNormalColor1").isNotEmpty())
        buttonFillColour = getSkinColour (section, "fillNormalColor1");
}

void TavrinLookAndFeel::readTextEditorSkin (const juce::XmlElement& section)
{
    // The selection's background; the text on it takes its colour from the palette.
    setColour (juce::TextEditor::highlightColourId, getSkinColour (section, "highlightColourId"));
}

void TavrinLookAndFeel::readInputMeterSkin (const juce::XmlElement& section)
{
    // The first colour is for blocks above the level, the second for lit ones; the clip colour
    // goes to the last block alone, as drawLevelMeter chooses them.
    meterUnlitColour = getSkinColour (section, "nonClippingColour1");
    meterLitColour = getSkinColour (section, "nonClippingColour2");
    meterClipColour = getSkinColour (section, "clippingColour");
}

// Gathers the images, fonts and colours of the program's own dialogs into dialogStyle in one pass.
void TavrinLookAndFeel::readGenericDialog (const juce::XmlElement& section)
{
    dialogStyle.stopIcon = skin.readImage (section, "iconStop");
    dialogStyle.stopSmallIcon = skin.readImage (section, "iconStopSmall");
    dialogStyle.questionIcon = skin.readImage (section, "iconQuestion");
    dialogStyle.questionSmallIcon = skin.readImage (section, "iconQuestionSmall");
    dialogStyle.warningIcon = skin.readImage (section, "iconWarning");
    dialogStyle.warningSmallIcon = skin.readImage (section, "iconWarningSmall");
    dialogStyle.logo = skin.readImage (section, "imageLogo");
    // The logo's bounds are its image's size at the origin, so they must be taken after the image
    // is read.
    dialogStyle.logoBounds = dialogStyle.logo.getBounds();
    dialogStyle.backgroundColour = getSkinColour (section, "backgroundColor");
    dialogStyle.imageYOffset = section.getIntAttribute ("yOffsetImage");
    dialogStyle.textFont = readFont (section, "textFont", "textFontSize");
    dialogStyle.textFontSize = readSize (section, "textFontSize");
    dialogStyle.textColour = getSkinColour (section, "textFontColor");

    // The OK button is a nested record and is read through its table, before the style is marked
    // valid.
    bindRecords (*this, skin, section, dialogSkinTable());
    // Set last, when the section and its button record have been gone through; it stays true on
    // later reloads.
    dialogStyle.valid = true;
}

// Skin tables: the widgets of the sections above --------------------------------

const SkinTable<TavrinLookAndFeel>& TavrinLookAndFeel::alertSkinTable()
{
    using L = TavrinLookAndFeel;
    using K = SkinKind;
    // The entries capture nothing and receive the look as an argument, so one table, built on
    // first use, serves any instance.
    static const SkinTable<L> table {
        "AlertWindowSkin",
        {
            { "exclamationIcon", K::record, {}, nullptr, [] (L& l, auto& s, auto& e)
              { l.warningIcon = s.readImage (e, "icon"); } },
            { "questionIcon", K::record, {}, nullptr, [] (L& l, auto& s, auto& e)
              { l.questionIcon = s.readImage (e, "icon"); } },
            { "infoIcon", K::record, {}, nullptr, [] (L& l, auto& s, auto& e)
              { l.infoIcon = s.readImage (e, "icon"); } },
        },
    };
    return table;
}

const SkinTable<TavrinLookAndFeel>& TavrinLookAndFeel::titlebarSkinTable()
{
    using L = TavrinLookAndFeel;
    using K = SkinKind;
    // The two button entries share readTitleButton; the flag says whether the record also holds a
    // place for dialogs, which the close button's does.
    static const SkinTable<L> table {
        "TitlebarSkin",
        {
            { "closeButton", K::record, {}, nullptr, [] (L& l, auto&, auto& e)
              { l.readTitleButton (e, l.closeButton, true); } },
            { "minimizeButton", K::record, {}, nullptr, [] (L& l, auto&, auto& e)
              { l.readTitleButton (e, l.minimiseButton, false); } },
            { "connectionStatusIcon", K::record, {}, nullptr, [] (L& l, auto& s, auto& e)
              {
                  l.connectedIcon = s.readImage (e, "iconConnected");
                  l.disconnectedIcon = s.readImage (e, "iconDisconnected");
                  // Measured from the title bar's top left corner, unlike the buttons' offsets
                  // from its right end. The status text is placed from this point too.
                  l.statusIconPosition = { e.getIntAttribute ("positionX"), e.getIntAttribute ("positionY") };
              } },
            { "connectionStatus", K::record, {}, nullptr, [] (L& l, auto&, auto& e)
              {
                  l.statusText = statusTextFor (0);
                  // Clamped later, where drawMainTitleBar turns it into a font height.
                  l.statusFontSize = readSize (e, "fontSize");
              } },
        },
    };
    return table;
}

const SkinTable<TavrinLookAndFeel>& TavrinLookAndFeel::dialogSkinTable()
{
    using L = TavrinLookAndFeel;
    // Each state of the button's label has its own colour, while font, rectangle and justification
    // are shared by them all.
    static const SkinTable<L> table {
        "GenericDialog",
        {
            { "okButton", SkinKind::record, {}, nullptr, [] (L& l, auto& s, auto& e)
              {
                  auto& style = l.dialogStyle;
                  style.okButtonUp = s.readImage (e, "imageUp");
                  style.okButtonDown = s.readImage (e, "imageDown");
                  style.okLabelFont = l.readFont (e, "labelFont", "labelFontSize");
                  style.okLabelFontSize = readSize (e, "labelFontSize");
                  style.okLabelColour = getSkinColour (e, "labelFontColor");
                  style.okLabelColourOver = getSkinColour (e, "labelFontColorOver");
                  style.okLabelColourDown = getSkinColour (e, "labelFontColorDown");
                  style.okLabelColourActive = getSkinColour (e, "labelFontColorActive");
                  // The rectangle is written as text in a single attribute and parsed here.
                  style.okLabelRect = parseSkinRectangle (e.getStringAttribute ("labelTextRect"));
                  style.okLabelJustification = e.getIntAttribute ("labelTextJustify");
              } },
        },
    };
    return table;
}

// Title-bar state --------------------------------------------------------------

juce::String TavrinLookAndFeel::statusTextFor (int state)
{
    // State 0 and any number not listed read as not connected.
    switch (state)
    {
        case 1:
            return "Connected!";
        case 2:
            return "Querying...";
        default:
            return "Not Connected";
    }
}

// Shows a new link state in the window's title bar. A null window returns before anything is
// stored, so the state and its text then stay as they were.
void TavrinLookAndFeel::setConnectionStatus (juce::DocumentWindow* window, int state)
{
    if (window == nullptr)
        return;

    connectionState = state;
    statusText = statusTextFor (state);
    window->setIcon (getStatusIcon());
    // The text is drawn by drawMainTitleBar and has no component of its own, so the bar must be
    // repainted for it to show. The strip is limited to the bar's height, which spares the content
    // a repaint.
    window->repaint (0, 0, window->getWidth(), window->getTitleBarHeight());
}

// For example, a channel of 0 becomes 33, 100 becomes 120 and 255 stays 255, each cut to a whole
// number. The alpha is passed through unchanged.
juce::Colour TavrinLookAndFeel::inactiveTitleColour (juce::Colour colour)
{
    // Each channel moves 13 % of the way to white.
    const auto lighten = [] (juce::uint8 c)
    { return (juce::uint8) (int) (255.0 - (255.0 - c) * 0.86956525); };
    return juce::Colour (lighten (colour.getRed()), lighten (colour.getGreen()), lighten (colour.getBlue()), colour.getAlpha());
}

// Disabled wins over the other states; a pressed button and one under the mouse get the same
// value. drawButtonBackground uses half of it as the inset of the button's shape.
float TavrinLookAndFeel::buttonOutlineThickness (bool enabled, bool down, bool mouseOver)
{
    if (! enabled)
        return 0.4f;
    return down || mouseOver ? 1.2f : 0.7f;
}

// Drawing ----------------------------------------------------------------------

void TavrinLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isMouseOverButton, bool isButtonDown)
{
    // The inset is 0.2 px for a disabled button, 0.35 at rest and 0.6 when pressed or under the
    // mouse. A side joined to a neighbour takes 0.1 instead, so that joined buttons almost touch.
    const auto half = buttonOutlineThickness (button.isEnabled(), isButtonDown, isMouseOverButton) * 0.5f;
    const auto left = button.isConnectedOnLeft() ? 0.1f : half;
    const auto right = button.isConnectedOnRight() ? 0.1f : half;
    const auto top = button.isConnectedOnTop() ? 0.1f : half;
    const auto bottom = button.isConnectedOnBottom() ? 0.1f : half;

    // A free-standing button 100 px wide gets a shape 99.3 px wide at rest and 98.8 under the
    // mouse.
    const juce::Rectangle<float> outer (left, top, (float) button.getWidth() - left - right, (float) button.getHeight() - top - bottom);
    g.setColour (buttonBorderColour);
    // The whole shape is filled in the border colour and the smaller inner one is laid over it:
    // what remains visible around it is the border.
    g.fillRoundedRectangle (outer, buttonCornerSize);

    // The border is limited to half of the shape's width and height, so on a very small button the
    // inner rectangle shrinks to nothing rather than to a negative size.
    const auto inner = outer.reduced (juce::jmin (buttonBorderThickness, outer.getWidth() * 0.5f),
                                      juce::jmin (buttonBorderThickness, outer.getHeight() * 0.5f));
    // The fill is the skin's in every state: the background colour passed in is ignored, and
    // pressing or hovering shows through the inset alone.
    g.setColour (buttonFillColour);
    g.fillRoundedRectangle (inner, buttonCornerSize);

    // A box's buttons take Return and Space when focused: the ring shows which one will.
    if (button.hasKeyboardFocus (false) && ! button.hasFocusOutline())
        drawFocusRing (g, button.getLocalBounds().toFloat());
}

// The mouse and press flags are unused, so a caption changes with the toggle state and with being
// enabled, not under the mouse.
void TavrinLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    g.setColour (colour);

    // The vertical margin is 30 % of the height, up to 4 px: a button 24 px high gets 4, one 10 px
    // high gets 3.
    const int yIndent = juce::jmin (4, juce::roundToInt ((float) button.getHeight() * 0.3f));
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // The side margin grows with the button but stops at 60 % of the font's height. With a 15 px
    // font on an 80 by 24 button the limit is 9 and the corner size 12: a free side gets 2 + 6 =
    // 8, a joined side 2 + 3 = 5.
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));

    // A long caption may break into two lines within the margins.
    g.drawFittedText (button.getButtonText(), leftIndent, yIndent, button.getWidth() - leftIndent - rightIndent, button.getHeight() - yIndent * 2, juce::Justification::centred, 2);
}

// The framework lays a box out as its title, an empty line and the message.
// A box without a title would open with two empty lines: they are taken out
// of its height, and its text is drawn that much higher.
int TavrinLookAndFeel::emptyTitleHeight (const juce::AlertWindow& alert, const juce::TextLayout& layout)
{
    // A box with a title keeps the framework's layout, so there is nothing to take out.
    if (alert.getName().isNotEmpty())
        return 0;
    constexpr int messageStart = 2; // after the empty title and its line break
    // In a text such as "\n\nHello" the two breaks are characters 0 and 1, so the message starts
    // at 2. The top of the first line that begins there or later is the height of the empty lines
    // above it.
    for (auto& line : layout)
        if (line.stringRange.getStart() >= messageStart)
            return (int) line.getLineBounds().getY();
    // No line of the message was laid out, so nothing moves.
    return 0;
}

// Lets the framework build the box, then closes the gap at the top of one that has a message but
// no title. The caller owns the window returned, as with the framework's own method.
juce::AlertWindow* TavrinLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1, const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType, int numButtons, juce::Component* associatedComponent)
{
    auto* alert = LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons, associatedComponent);
    if (title.isNotEmpty() || message.isEmpty())
        return alert;

    // The empty lines alone, in the fonts the framework lays them out in.
    juce::AttributedString start;
    // The title is empty at this point; it is appended to keep the same order and fonts as the
    // framework's text.
    start.append (title, getAlertWindowTitleFont());
    // One character of the message is enough, but it is needed: without it no line would start at
    // index 2, and emptyTitleHeight would find nothing.
    start.append ("\n\n" + message.substring (0, 1), getAlertWindowMessageFont());
    juce::TextLayout layout;
    layout.createLayout (start, (float) alert->getWidth());
    if (const auto blank = emptyTitleHeight (*alert, layout); blank > 0)
    {
        // The height is taken from both ends so that the box stays centred where it was. A gap of
        // 37 px takes 18 off the top and 19 off the bottom.
        alert->setBounds (alert->getBounds().withTrimmedTop (blank / 2).withTrimmedBottom (blank - blank / 2));
        // Children are placed from the window's top, so they move up by the whole gap. Since the
        // box has lost the same height, their distance from its bottom edge is unchanged, and the
        // text is raised to match in drawAlertBox.
        for (auto* child : alert->getChildren())
            child->setTopLeftPosition (child->getPosition().translated (0, -blank));
    }
    return alert;
}

void TavrinLookAndFeel::drawAlertEdges (juce::Graphics& g, juce::AlertWindow& alert)
{
    // A 1 px border keeps the box apart from the panel behind it, with the
    // skin's top highlight and bottom shadow inside it.
    const auto bounds = alert.getLocalBounds();
    // In a box of 300 by 120 the border takes the outermost pixels, the highlight row 1 and the
    // shadow row 118, both from x 1 to 298.
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (bounds, 1);
    g.setColour (juce::Colour (0x14FFFFFF));
    g.fillRect (bounds.reduced (1).removeFromTop (1));
    g.setColour (juce::Colour (0x66000000));
    g.fillRect (bounds.reduced (1).removeFromBottom (1));
}

// Paints the background first, then the edges, the icon and the text, since fillAll would cover
// whatever was drawn before it.
void TavrinLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));
    drawAlertEdges (g, alert);

    // Stays 0 for a box without an icon, whose text then keeps the framework's area.
    int iconOffset = 0;
    const juce::Image* icon = nullptr;
    switch (alert.getAlertType())
    {
        case juce::MessageBoxIconType::WarningIcon:
            icon = &warningIcon;
            break;
        case juce::MessageBoxIconType::InfoIcon:
            icon = &infoIcon;
            break;
        case juce::MessageBoxIconType::QuestionIcon:
            icon = &questionIcon;
            break;
        case juce::MessageBoxIconType::NoIcon:
            break;
    }
    // An icon the skin did not supply is an invalid image and is treated as none, so the text is
    // not pushed aside for it.
    if (icon != nullptr && icon->isValid())
    {
        g.setOpacity (0.4f);
        g.drawImageAt (*icon, alertIconMargin, alertIconMargin);
        // Back to full opacity, so that the fade is confined to the icon.
        g.setOpacity (1.0f);
        // Moves the text's left edge to one margin beyond the icon, wherever the text area began.
        // With a margin of 10, an icon 32 px wide and an area starting at 20, the offset is 32 and
        // the text starts at 52.
        iconOffset = alertIconMargin * 2 + icon->getWidth() - textArea.getX();
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The text rises by the empty lines' height that createAlertWindow took out of the box; the
    // two must stay in step, or the text would part from the controls below it.
    textLayout.draw (g, textArea.withTrimmedLeft (iconOffset).translated (0, -emptyTitleHeight (alert, textLayout)).toFloat());
}

void TavrinLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The fill covers the whole menu, so the border has to come after it.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (menuBorderColour);
    g.drawRect (0, 0, width, height, 1);
    // A second line goes over the first in the menu's text colour at 60 % (0x99 is 153 of 255), so
    // the visible border is a blend of the two colours.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x99));
    g.drawRect (0, 0, width, height, 1);
}

void TavrinLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Active items and separators need no change and go to the framework as they came.
    if (isActive || isSeparator)
        return juce::LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText, icon, textColour);
    // The framework fades an item that cannot be chosen to a third, which
    // nobody can read on the dark menu: it takes the dimmed text colour.
    const auto dimmed = palette.textDim;
    // The item is passed as active, which avoids the fade, and as not highlighted, so it does not
    // light up under the mouse. This affects the drawing alone: the menu itself still knows that
    // it cannot be chosen.
    juce::LookAndFeel_V2::drawPopupMenuItem (g, area, false, true, false, isTicked, hasSubMenu, text, shortcutKeyText, icon, &dimmed);
}

void TavrinLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    // Transparent, so the window's background shows through the menu bar.
    g.fillAll (juce::Colours::transparentBlack);
}

juce::Font TavrinLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    // One font for all the top-level items; drawMenuBarItem asks for it here as well, so the
    // measured and the drawn text agree.
    return menuBarFont;
}

void TavrinLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex, const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool, juce::MenuBarComponent& menuBar)
{
    // Tested first, so a disabled menu bar shows no highlight even with the mouse on it.
    if (! menuBar.isEnabled())
    {
        g.setColour (menuBar.findColour (juce::PopupMenu::textColourId).withMultipliedAlpha (0.5f));
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        // An open menu keeps its title lit after the mouse has moved down into the menu.
        g.fillAll (menuBar.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.setColour (topLevelSelectedTextColour);
    }
    else
    {
        g.setColour (topLevelTextColour);
    }
    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1);
}

// Draws the background for any window, then either the main window's bar with its status or a
// plain centred title.
void TavrinLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int, int, const juce::Image* icon, bool)
{
    auto top = titleGradientTop;
    auto bottom = titleGradientBottom;
    // A window that is not active gets the same gradient in lighter colours.
    if (! window.isActiveWindow())
    {
        top = inactiveTitleColour (top);
        bottom = inactiveTitleColour (bottom);
    }
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) h, false));
    g.fillAll();

    g.setColour (titleFontColour);
    // The main window is known by the extra base class it carries, so it needs no flag or name;
    // positionDocumentWindowButtons tells it apart in the same way.
    if (dynamic_cast<MainWindowTitleBar*> (&window) != nullptr)
    {
        drawMainTitleBar (window, g, w, h, icon);
        return;
    }
    // The title takes 65 % of the bar's height: 16.9 px in a bar of 26. The width left for it is
    // the bar's less one height at each side, so 348 px of 400.
    const auto font = titleFont.withHeight (clampFontHeight ((float) h * 0.65f));
    g.setFont (font);
    // A chooser titled with a long file name keeps both of its ends in view,
    // clear of a title-bar button on either side.
    g.drawText (elideInMiddle (window.getName(), font, (float) (w - 2 * h)), 0, 0, w, h, juce::Justification::centred, false);
}

void TavrinLookAndFeel::drawMainTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int, int h, const juce::Image* icon)
{
    g.setFont (titleFont);
    // The title has a fixed area from x 196 to 828, centred on 512 whatever the window's width; a
    // longer title ends in an ellipsis.
    g.drawText (titleText, 196, 1, 632, h, juce::Justification::centred, true);

    // The status text is placed from the icon's width, so without an icon neither is drawn.
    if (icon == nullptr || ! icon->isValid())
        return;

    const bool active = window.isActiveWindow();
    g.setOpacity (active ? 1.0f : 0.6f);
    g.drawImageWithin (*icon, statusIconPosition.x, statusIconPosition.y, icon->getWidth(), icon->getHeight(), juce::RectanglePlacement::centred);

    // Faded less than the icon: on the lighter bar of an inactive window the
    // status still reads at 4.5 : 1.
    const auto statusFont = titleFont.withHeight (clampFontHeight (statusFontSize));
    g.setFont (statusFont);
    // Setting the colour replaces the opacity used for the icon, so the two fades do not multiply.
    g.setColour (titleFontColour.withMultipliedAlpha (active ? 1.0f : 0.75f));
    // The text starts 5 px after the icon: with the icon at x 10 and 16 px wide, at 31. Its box is
    // as wide as the measured text, so it grows with the status shown.
    g.drawText (statusText, statusIconPosition.x + icon->getWidth() + 5, statusIconPosition.y - 1, (int) statusFont.getStringWidthFloat (statusText), (int) statusFontSize, juce::Justification::centred, true);
}

// Null for a button type the skin has no art for, such as the maximise button.
TavrinLookAndFeel::TitleButtonImages* TavrinLookAndFeel::titleButtonFor (int buttonType)
{
    switch (buttonType)
    {
        case juce::DocumentWindow::minimiseButton:
            return &minimiseButton;
        case juce::DocumentWindow::closeButton:
            return &closeButton;
        default:
            return nullptr;
    }
}

juce::Button* TavrinLookAndFeel::createDocumentWindowButton (int buttonType)
{
    auto* images = titleButtonFor (buttonType);
    // Before a skin gave the art (or for a button it leaves out) the framework's
    // own button keeps the window closable.
    if (images == nullptr || images->up == nullptr)
        return juce::LookAndFeel_V2::createDocumentWindowButton (buttonType);

    // The caller owns the new button. The button makes its own copies of the drawables it is
    // given, so a later reloadSkin does not change the art of buttons that exist already.
    auto* button = new juce::DrawableButton (images->toolTip, juce::DrawableButton::ImageRaw);
    // The window disables its buttons while it is not the active one (under a
    // box, say): with no disabled image they show their resting art dimmed,
    // never pressed or lit.
    button->setImages (images->up.get(), images->over.get(), images->down.get(), nullptr, images->up.get(), images->over.get(), images->down.get(), nullptr);
    return button;
}

// Places the buttons by the skin's offsets and gives them their art's size; the button order and
// the remaining measures the framework passes are not used.
void TavrinLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow& window, int titleBarX, int, int titleBarW, int, juce::Button* minimise, juce::Button*, juce::Button* close, bool)
{
    const auto sizeOf = [] (const TitleButtonImages& images)
    {
        return images.up != nullptr ? images.up->getWidth() : 0;
    };
    const auto heightOf = [] (const TitleButtonImages& images)
    {
        return images.up != nullptr ? images.up->getHeight() : 0;
    };
    // Offsets count from here: with a bar ending at 400, an x of -30 puts the button at 370.
    const auto right = titleBarX + titleBarW;

    // Other windows use the close button's dialog place, and a minimise button is left where it
    // is.
    if (dynamic_cast<MainWindowTitleBar*> (&window) == nullptr)
    {
        if (close != nullptr)
            close->setBounds (right + closeButton.dialogX, closeButton.dialogY, sizeOf (closeButton), heightOf (closeButton));
        return;
    }

    const std::pair<juce::Button*, const TitleButtonImages*> buttons[] = {
        { minimise, &minimiseButton }, { close, &closeButton }
    };
    // The framework passes null for a button the window does not have.
    for (auto& [button, images] : buttons)
        if (button != nullptr)
            button->setBounds (right + images->x, images->y, sizeOf (*images), heightOf (*images));
}

// Draws seven blocks in a well and lights them from the left. The level is meant to run from 0 to
// 1; below that no block is lit, above it all are.
void TavrinLookAndFeel::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    constexpr int blocks = 7;
    // A recessed well, like the readouts.
    g.setColour (palette.well);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
    g.setColour (palette.divider);
    // The half-pixel inset puts the 1 px line on whole pixels, which keeps it sharp.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);

    // A level of 0.6 gives 4.2 and lights 4 blocks. The seventh, in the clip colour, needs a level
    // of about 0.93.
    const int lit = juce::roundToInt ((float) blocks * level);
    // The 6 px are the 3 px margins on both sides. A meter 76 px wide has 10 px for each block, of
    // which 8 are painted, with 1 px free on either side.
    const float blockWidth = (float) (width - 6) / (float) blocks;
    for (int i = 0; i < blocks; ++i)
    {
        if (i >= lit)
            g.setColour (meterUnlitColour);
        else
            g.setColour (i < blocks - 1 ? meterLitColour : meterClipColour);
        // The corner radius is half the painted width, so the blocks have round ends.
        g.fillRoundedRectangle (3.0f + (float) i * blockWidth + blockWidth * 0.1f, 3.0f, blockWidth * 0.8f, (float) height - 6.0f, blockWidth * 0.4f);
    }
}
