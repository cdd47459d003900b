// The skin manager's widget readers: each turns one `Widget` element of the
// layout into a ready-made widget (or, for knobs, a settings record that
// makeSkinnedKnob builds the knob from).

#include "widgets/skin/SkinManager.h"

#include "widgets/VortanReadout.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBLedComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBToggleButton.h"
#include "widgets/skin/SkinValues.h"

namespace
{
// The flags that the layout's name "centred" stands for, 4 + 32, used where an absent
// justification should centre the text.
constexpr int centredJustification = 36;

// Gives null for an invalid image, so that createDrawableButton can tell a state without a picture
// by its null pointer and choose another state's picture for it.
std::unique_ptr<juce::Drawable> drawableImage (const juce::Image& image)
{
    if (! image.isValid())
        return {};
    return std::make_unique<juce::DrawableImage> (image);
}

// An absent style and an unknown one differ: no text means ImageStretched, while a text that
// matches no name, in whatever case, means ImageRaw.
juce::DrawableButton::ButtonStyle readButtonStyle (const juce::String& text)
{
    if (text.isEmpty())
        return juce::DrawableButton::ImageStretched;

    const struct
    {
        const char* name;
        juce::DrawableButton::ButtonStyle style;
    } styles[] = {
        { "ImageFitted", juce::DrawableButton::ImageFitted },
        { "ImageRaw", juce::DrawableButton::ImageRaw },
        { "ImageAboveTextLabel", juce::DrawableButton::ImageAboveTextLabel },
        { "ImageOnButtonBackground", juce::DrawableButton::ImageOnButtonBackground },
        { "ImageStretched", juce::DrawableButton::ImageStretched },
    };

    for (const auto& s : styles)
        if (text.equalsIgnoreCase (s.name))
            return s.style;

    return juce::DrawableButton::ImageRaw;
}
} // namespace

// An absent or empty attribute gives an invalid image without asking getImage, so callers can test
// isValid() to see whether there is something to draw.
juce::Image SkinManager::readImage (const juce::XmlElement& element, const char* attribute) const
{
    const auto name = element.getStringAttribute (attribute);
    return name.isEmpty() ? juce::Image() : getImage (name);
}

juce::Typeface::Ptr SkinManager::readTypeface (const juce::XmlElement& element, const char* attribute) const
{
    return getTypeface (element.getStringAttribute (attribute));
}

juce::Font SkinManager::readFont (const juce::XmlElement& element, const char* attribute) const
{
    return makeFont (element.getStringAttribute (attribute));
}

// Falls back to JUCE's default font when the name is empty or getTypeface finds nothing, so
// callers get a font to draw with in both cases. The height is not set here; the widget readers
// pass the font size separately.
juce::Font SkinManager::makeFont (const juce::String& typefaceName) const
{
    if (typefaceName.isNotEmpty())
        if (auto typeface = getTypeface (typefaceName))
            return juce::Font (typeface);
    return {};
}

// Like the other create methods here, returns null for a null element, so a caller can pass on the
// result of a failed lookup but must check what comes back. The attributes are first gathered in a
// record by the label class itself, which is given this manager to work with, and then applied to
// the new label in one go.
std::unique_ptr<ZEBLabelComponent> SkinManager::createLabel (const juce::XmlElement* element, const juce::String& name) const
{
    if (element == nullptr)
        return {};

    LabelSkinProperties record;
    ZEBLabelComponent::readSkinProperties (this, element, record);

    auto label = std::make_unique<ZEBLabelComponent>();
    label->applySkinProperties (record);

    // An empty name is not applied, so the label then keeps the name it has after its properties
    // were applied.
    if (name.isNotEmpty())
        label->setName (name);
    return label;
}

// Fills a record that the caller owns and may have preset. A null element leaves it wholly
// untouched, valid included. Otherwise the images and the two justifications keep their preset
// value when their attribute is absent, while the remaining fields are overwritten in any case,
// with 0, an empty text or transparent black where the layout says nothing.
void SkinManager::readKnobSettings (const juce::XmlElement* element, KnobSkinSettings& settings) const
{
    if (element == nullptr)
        return;

    const auto& e = *element;
    // Presence alone decides: an attribute that is there but empty replaces the preset image with
    // an invalid one, which lets a layout remove a picture.
    const auto readImageIfPresent = [this, &e] (const char* attribute, juce::Image& field)
    {
        if (e.hasAttribute (attribute))
            field = readImage (e, attribute);
    };
    // As with the images, an absent attribute keeps the preset flags; an empty one sets them to 0.
    const auto readJustificationIfPresent = [&e] (const char* attribute, int& field)
    {
        if (e.hasAttribute (attribute))
            field = getSkinJustification (e, attribute);
    };

    settings.position = getSkinPoint (e);
    settings.labelText = e.getStringAttribute ("labelText");
    // The control's area starts at 0, 0 because its place is held apart, in position.
    settings.controlBounds = { 0, 0, getSkinInt (e, "controlWidth"), getSkinInt (e, "controlHeight") };
    readImageIfPresent ("background", settings.background);
    readImageIfPresent ("knobTop", settings.knobTop);
    settings.knobPlacementX = getSkinInt (e, "knobPlacementX");
    settings.knobPlacementY = getSkinInt (e, "knobPlacementY");
    settings.knobTopOffsetX = getSkinInt (e, "knobTopOffsetX");
    settings.knobTopOffsetY = getSkinInt (e, "knobTopOffsetY");
    readImageIfPresent ("fieldBackground", settings.fieldBackground);
    // Only the place comes from the layout; the width and height stay 0 in this rectangle.
    settings.fieldPosition = { getSkinInt (e, "fieldPositionX"), getSkinInt (e, "fieldPositionY"), 0, 0 };
    settings.fieldFont = e.getStringAttribute ("fieldFont");
    // Both the name and the typeface looked up by it are stored. The lookup does not go through
    // makeFont, so there is no default font in its place when nothing is found.
    settings.fieldTypeface = getTypeface (settings.fieldFont);
    settings.fieldFontColour = getSkinColour (e, "fieldFontColor");
    settings.fieldFontSize = (float) getSkinReal (e, "fieldFontSize");
    readJustificationIfPresent ("fieldTextJustify", settings.fieldTextJustify);
    settings.fieldTextRect = getSkinRectangle (e, "fieldTextRect");
    settings.labelFont = e.getStringAttribute ("labelFont");
    settings.labelTypeface = getTypeface (settings.labelFont);
    settings.labelFontColour = getSkinColour (e, "labelFontColor");
    settings.labelFontSize = (float) getSkinReal (e, "labelFontSize");
    readJustificationIfPresent ("labelTextJustify", settings.labelTextJustify);
    settings.labelTextRect = getSkinRectangle (e, "labelTextRect");
    // Set last and only here, so a record whose valid was false before the call shows by it
    // whether an element was read.
    settings.valid = true;
}

// The size comes from the off image and only the place from the layout: a 40 by 20 image with
// positionX 5 and positionY 7 gives the bounds 5, 7, 40, 20. Without a valid off image the button
// has no size, whatever the on image measures.
std::unique_ptr<ZEBToggleButton> SkinManager::createToggleButton (const juce::XmlElement* element) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    const auto off = readImage (e, "imageOff");
    const auto on = readImage (e, "imageOn");
    const auto bounds = off.getBounds().withPosition (getSkinPoint (e));

    auto button = std::make_unique<ZEBToggleButton> (bounds, 0, 0, off, on);
    button->setWantsKeyboardFocus (true);
    return button;
}

// Differs from createToggleButton in that the layout gives the whole control area in ctrlBounds
// and the place of the button in positionBtnX and positionBtnY, which the plain one passes as 0,
// 0. The area therefore does not follow the image size, and an absent ctrlBounds leaves it empty.
std::unique_ptr<ZEBToggleButton> SkinManager::createLabelledToggleButton (const juce::XmlElement* element) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    auto button = std::make_unique<ZEBToggleButton> (getSkinRectangle (e, "ctrlBounds"),
                                                     getSkinInt (e, "positionBtnX"),
                                                     getSkinInt (e, "positionBtnY"),
                                                     readImage (e, "imageOff"),
                                                     readImage (e, "imageOn"));

    // The font's name decides whether there is a label: without it the text, its rectangle and its
    // colour are not read at all. A name that finds no typeface still gives a label, in makeFont's
    // default font.
    const auto fontName = e.getStringAttribute ("labelFont");
    if (fontName.isNotEmpty())
    {
        const auto font = makeFont (fontName);
        button->setLabel (getSkinRectangle (e, "labelTextRect"),
                          getSkinJustification (e, "labelTextJustify", centredJustification),
                          &font,
                          getSkinColour (e, "labelFontColor"),
                          (float) getSkinReal (e, "labelFontSize"),
                          e.getStringAttribute ("text"));
    }

    // One of these attributes is enough to set all four colours; with none of them the button's
    // state colours are left alone.
    const char* const stateColours[] = { "labelFontColorOn", "labelFontColorOff", "labelFontColorOver", "labelFontColorDown" };
    if (std::any_of (std::begin (stateColours), std::end (stateColours), [&e] (const char* a)
                     { return e.hasAttribute (a); }))
    {
        // The on colour is read first because it stands in for the other three. With only
        // labelFontColorOn and labelFontColorOver given, the off and down states take the on
        // colour. If the on colour itself is absent, it is transparent black, and so are the
        // states that fall back to it.
        const auto on = getSkinColour (e, "labelFontColorOn");
        button->setLabelColours (getSkinColour (e, "labelFontColorOff", on),
                                 getSkinColour (e, "labelFontColorOver", on),
                                 getSkinColour (e, "labelFontColorDown", on),
                                 on);
    }

    button->setWantsKeyboardFocus (true);
    return button;
}

// The name goes to the readout as it is, even when empty. The listener is optional and is passed
// as a plain pointer, so its lifetime stays the caller's concern.
std::unique_ptr<VortanReadout> SkinManager::createReadout (const juce::XmlElement* element, const juce::String& name, juce::ChangeListener* listener) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    const auto position = getSkinPosition (e);
    auto readout = std::make_unique<VortanReadout> (position.getX(),
                                                    position.getY(),
                                                    position.getWidth(),
                                                    position.getHeight(),
                                                    name,
                                                    readImage (e, "background"),
                                                    makeFont (e.getStringAttribute ("font")),
                                                    (float) getSkinReal (e, "fontSize"),
                                                    getSkinColour (e, "fontColor"),
                                                    getSkinJustification (e, "textJustify"),
                                                    getSkinRectangle (e, "textRect"));

    if (listener != nullptr)
        readout->addChangeListener (listener);

    const auto tooltip = e.getStringAttribute ("toolTip");
    if (tooltip.isNotEmpty())
        readout->setTooltip (tooltip);

    // The overlay is tested after loading, so overlayBounds has no effect unless there is a valid
    // image to put there.
    const auto overlay = readImage (e, "overlay");
    if (overlay.isValid())
        readout->setOverlay (overlay, getSkinRectangle (e, "overlayBounds"));

    // Absent means 1.0 here, not the 0.0 that getSkinReal gives by default; an attribute that is
    // present but empty still reads as 0.
    readout->setMinimumHorizontalScale ((float) getSkinReal (e, "minHorzScaling", 1.0));
    return readout;
}

// Builds one of two kinds of LED: one that shows a pair of images, or one drawn from a stroke and
// two fill colours.
std::unique_ptr<ZEBLedComponent> SkinManager::createLed (const juce::XmlElement* element, const juce::String& name) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    const auto position = getSkinPosition (e);
    std::unique_ptr<ZEBLedComponent> led;

    // The choice rests on the text of imageOn, not on whether that image loads, and imageOff alone
    // does not select the image kind. The image kind gets only a place, so a width and height in
    // the layout matter only to the drawn kind.
    if (e.getStringAttribute ("imageOn").isNotEmpty())
        led = std::make_unique<ZEBLedComponent> (position.getX(), position.getY(), name, readImage (e, "imageOn"), readImage (e, "imageOff"));
    else
        led = std::make_unique<ZEBLedComponent> (position.getX(),
                                                 position.getY(),
                                                 position.getWidth(),
                                                 position.getHeight(),
                                                 (float) getSkinReal (e, "strokeWidth"),
                                                 getSkinColour (e, "strokeColor"),
                                                 getSkinColour (e, "fillColorOn"),
                                                 getSkinColour (e, "fillColorOff"));
    // The constructor of the drawn kind takes no name, so it is set here for both.
    led->setName (name);

    const auto tooltip = e.getStringAttribute ("toolTip");
    if (tooltip.isNotEmpty())
        led->setTooltip (tooltip);
    return led;
}

// Each button state has its own optional image, and some states borrow another's when theirs is
// missing. The label is set up only when the layout gives it a rectangle, but a labelText is shown
// with or without one.
std::unique_ptr<ZEBDrawableButton> SkinManager::createDrawableButton (const juce::XmlElement* element, const juce::String& name, juce::Button::Listener* listener) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    // Kept as an image, unlike the others, because its size may be needed for the bounds below;
    // its drawable is made separately.
    const auto up = readImage (e, "upImage");
    const auto over = drawableImage (readImage (e, "overImage"));
    const auto down = drawableImage (readImage (e, "downImage"));
    const auto disabledImage = drawableImage (readImage (e, "disabledImage"));
    const auto upOn = drawableImage (readImage (e, "upImageOn"));
    const auto overOn = drawableImage (readImage (e, "overImageOn"));
    const auto downOn = drawableImage (readImage (e, "downImageOn"));
    const auto disabledOn = drawableImage (readImage (e, "disabledImageOn"));
    const auto upDrawable = drawableImage (up);

    // Lends a plain pointer and leaves the ownership where it was; the result is null when both
    // are missing.
    const auto orElse = [] (const std::unique_ptr<juce::Drawable>& first, const std::unique_ptr<juce::Drawable>& second)
    { return first != nullptr ? first.get() : second.get(); };

    auto button = std::make_unique<ZEBDrawableButton> (name, readButtonStyle (e.getStringAttribute ("style")));

    // Width and height are filled in separately, each only when it is 0: bounds of "10,20,0,30"
    // with an up image of 64 by 24 give a button of 64 by 30. With no valid up image the missing
    // side stays 0.
    auto bounds = getSkinPosition (e);
    if (bounds.getWidth() == 0)
        bounds.setWidth (up.isValid() ? up.getWidth() : 0);
    if (bounds.getHeight() == 0)
        bounds.setHeight (up.isValid() ? up.getHeight() : 0);
    button->setBounds (bounds);

    // The order is up, over, down and disabled, then the same four for the on state. Disabled
    // borrows the down image, and the on images borrow their off counterparts, except
    // disabledImageOn, which has no substitute. With upImage alone, the first and fifth places
    // hold it and the other six are null. The drawables belong to the locals above and end with
    // this method, and one may fill two places.
    button->setImages (upDrawable.get(),
                       over.get(),
                       down.get(),
                       orElse (disabledImage, down),
                       orElse (upOn, upDrawable),
                       orElse (overOn, over),
                       orElse (downOn, down),
                       disabledOn.get());

    const auto tooltip = e.getStringAttribute ("toolTip");
    if (tooltip.isNotEmpty())
        button->setTooltip (tooltip);

    if (listener != nullptr)
        button->addListener (listener);

    // The rectangle is the switch for the label, where the toggle button uses the font name. An
    // absent labelTextJustify gives 0 here, not the centred flags.
    if (e.getStringAttribute ("labelTextRect").isNotEmpty())
    {
        const auto colour = getSkinColour (e, "labelFontColor");
        const auto font = makeFont (e.getStringAttribute ("labelFont"));
        button->setLabel (getSkinRectangle (e, "labelTextRect"),
                          getSkinJustification (e, "labelTextJustify"),
                          &font,
                          colour,
                          (float) getSkinReal (e, "labelFontSize"));
        // The over and down colours fall back to the normal one, so a layout that names a single
        // colour gets it in all three states.
        button->setLabelColours (colour, getSkinColour (e, "labelFontColorOver", colour), getSkinColour (e, "labelFontColorDown", colour));
    }
    // A caption the layout gives stands over the images, which carry no words.
    if (e.hasAttribute ("labelText"))
        button->setDisplayText (e.getStringAttribute ("labelText"));

    button->setLeftClickOnly();
    return button;
}

// Builds a button that is painted from colours instead of images. The normal colours are the base:
// down and over colours that the layout leaves out repeat them. Whether the button takes keyboard
// focus is the caller's choice, not the layout's.
std::unique_ptr<ZEBPaintedButton> SkinManager::createPaintedButton (const juce::XmlElement* element, bool wantsKeyboardFocus) const
{
    if (element == nullptr)
        return {};

    const auto& e = *element;
    const auto has = [&e] (const char* attribute)
    { return e.hasAttribute (attribute); };
    const auto bounds = getSkinPosition (e);

    auto button = std::make_unique<ZEBPaintedButton> (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    button->setToggleMode (getSkinBool (e, "toggleMode"));
    // Absent opacities are 1.0, which is fully opaque, while the two alpha values below default to
    // 0.0. Both sets are passed on even when their useOpacity or useAlpha flag is off.
    button->setOpacities (getSkinBool (e, "useOpacity"),
                          (float) getSkinReal (e, "opacityNormal", 1.0),
                          (float) getSkinReal (e, "opacityDown", 1.0),
                          (float) getSkinReal (e, "opacityOver", 1.0));
    button->setAlphaRule (getSkinBool (e, "useAlpha"), (float) getSkinReal (e, "alphaEnabled"), (float) getSkinReal (e, "alphaDisabled"));
    button->setCornerSize ((float) getSkinReal (e, "buttonCornerSize"));
    button->setBorderThickness ((float) getSkinReal (e, "borderThickness"));

    // Read before the other states because these four serve as their fallbacks below.
    const auto border = getSkinColour (e, "borderNormalColor");
    const auto fill1 = getSkinColour (e, "fillNormalColor1");
    const auto fill2 = getSkinColour (e, "fillNormalColor2");
    const auto label = getSkinColour (e, "labelNormalColor");

    button->setBorderColours (border, getSkinColour (e, "borderDownColor", border));
    button->setFillColours (fill1, getSkinColour (e, "fillDownColor1", fill1));
    button->setLabelColours (label, getSkinColour (e, "labelDownColor", label));
    button->setLabelFont ((float) getSkinReal (e, "labelFontSize"),
                          makeFont (e.getStringAttribute ("labelFont")),
                          getSkinJustification (e, "labelJustify", centredJustification));
    button->setDisplayText (e.getStringAttribute ("labelText"));

    // A separate look under the mouse is set only when the layout names at least one over colour.
    // With labelOverColor alone, the border and fill passed here are the normal ones.
    // fillOverColor2 counts too, though its value is used only by the gradient below.
    if (has ("borderOverColor") || has ("fillOverColor1") || has ("fillOverColor2") || has ("labelOverColor"))
        button->setOverLook (getSkinColour (e, "borderOverColor", border), getSkinColour (e, "fillOverColor1", fill1), getSkinColour (e, "labelOverColor", label));

    // Each gradient has its own flag, and none switches on another. The second colour matters only
    // here. A missing over or down colour falls back to the normal one at the same end, so
    // fillOverGradient without over colours repeats the normal pair.
    if (getSkinBool (e, "fillNormalGradient"))
        button->setNormalGradient (fill1, fill2);
    if (getSkinBool (e, "fillOverGradient"))
        button->setOverGradient (getSkinColour (e, "fillOverColor1", fill1), getSkinColour (e, "fillOverColor2", fill2));
    if (getSkinBool (e, "fillDownGradient"))
        button->setDownGradient (getSkinColour (e, "fillDownColor1", fill1), getSkinColour (e, "fillDownColor2", fill2));

    button->setDrawFocusRect (getSkinBool (e, "useFocusRect"));

    const auto tooltip = e.getStringAttribute ("toolTip");
    if (tooltip.isNotEmpty())
        button->setTooltip (tooltip);

    button->setWantsKeyboardFocus (wantsKeyboardFocus);
    return button;
}
