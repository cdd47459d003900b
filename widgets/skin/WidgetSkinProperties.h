#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

class SkinManager;

/** What the skin's `Widget` elements say about the smaller widget kinds, read
    by the skin manager and applied by each widget, so that a widget never
    reads the skin itself. Each record's `valid` is set when a read completes. */

/** A spin control: its size and range, and the step buttons' images, which
    exist only when the control is built from a skin. */
struct SpinControlSkinProperties
{
    bool valid = false;
    juce::Rectangle<int> bounds;
    int width = 0;
    int minimum = 0;
    int maximum = 0;
    int interval = 0;
    juce::String initialText;
    bool hasStepButtons = false;
    juce::Image increment, incrementDown, decrement, decrementDown;
};

/** The spin control's record for a control built in code: the step buttons
    take the skin's "plus.png", "plus-down.png", "minus.png" and
    "minus-down.png" when a skin manager is given, and are left out without one. */
SpinControlSkinProperties makeSpinControlSkinProperties (const SkinManager* skin, int width, int minimum, int maximum, int interval, const juce::String& initialText);

/** An overlay: either an image with a line of text on it, or a plain colour
    panel of a given size. */
struct OverlaySkinProperties
{
    bool valid = false;
    bool hasImage = false;
    juce::String name;
    juce::Image image;
    juce::Point<int> position;
    juce::Font font;
    juce::Colour textColour;
    float fontSize = 0.0f;
    juce::Rectangle<int> textRect;
    int justification = 0;
    juce::Colour panelColour;
    int width = 0, height = 0;
};

/** The image overlay's record for an overlay built in code; the font is the
    skin's typeface of that name, else the framework's default. */
OverlaySkinProperties makeOverlaySkinProperties (const SkinManager* skin,
                                                 const juce::String& name,
                                                 const juce::Image& image,
                                                 juce::Point<int> position,
                                                 const juce::String& fontName,
                                                 juce::Colour textColour,
                                                 float fontSize,
                                                 juce::Rectangle<int> textRect,
                                                 int justification);

/** A read-only multi-line text panel. Without a font it keeps the editor's own. */
struct MultiLineLabelSkinProperties
{
    bool valid = false;
    juce::Rectangle<int> bounds;
    juce::String name;
    juce::String text;
    juce::Colour backgroundColour;
    juce::Colour textColour;
    std::optional<juce::Font> font;
};

/** The multi-line label's record for a panel built in code: a font is applied
    only when a font name and a skin manager are given; it is the skin's
    typeface of that name, else the framework's default. */
MultiLineLabelSkinProperties makeMultiLineLabelSkinProperties (const SkinManager* skin,
                                                               juce::Rectangle<int> bounds,
                                                               const juce::String& name,
                                                               const juce::String& text,
                                                               juce::Colour backgroundColour,
                                                               juce::Colour textColour,
                                                               const juce::String& fontName);

/** A progress bar's place, colours and text; without a text the bar shows
    its percentage. */
struct ProgressBarSkinProperties
{
    bool valid = false;
    juce::Rectangle<int> bounds;
    juce::Colour foregroundColour;
    juce::Colour backgroundColour;
    std::optional<juce::String> text;
};

/** A scrollable list: its place, cell sizes, fonts and colours. What the
    element leaves out keeps the list's own, so a window may set it in code. */
struct ListSkinProperties
{
    bool valid = false;
    juce::Rectangle<int> bounds;
    std::optional<int> cellWidth, cellHeight;
    std::optional<int> columnWidthSpacer;
    std::optional<float> numbersFontSize, namesFontSize;
    std::optional<juce::Font> numberFont;
    /** Regular, bold, italic and bold italic. */
    std::array<std::optional<juce::Font>, 4> nameFonts;
    std::optional<juce::Colour> mouseOverColour, selectionColour, overlapColour, numbersColour, namesColour;
    /** Without one the list is not filled. */
    std::optional<juce::Colour> backgroundColour;
    /** The mark an entry that asks for it shows before its name ("imageLike"). */
    juce::Image icon;
};

/** A check box with its caption: its place, caption and tooltip, the
    colours of its focus outline and box, and its caption's colour, which
    also colours the tick. Without a caption colour the window gives its own. */
struct ToggleSkinProperties
{
    bool valid = false;
    juce::String name;
    juce::String text;
    juce::String tooltip;
    juce::Rectangle<int> bounds;
    juce::Colour focusedOutlineColour;
    juce::Colour buttonColour;
    std::optional<juce::Colour> textColour;
};

/** A one-line box that shows a file or folder: its place and the colours the
    element gives; the others stay the look-and-feel's. */
struct TextBoxSkinProperties
{
    bool valid = false;
    juce::String name;
    juce::Rectangle<int> bounds;
    std::optional<juce::Colour> backgroundColour, textColour, outlineColour;
};

/** How confirmations near a button are shown: a bubble's font, colours and
    how long it stays. What the element leaves out keeps these defaults. */
struct BubbleSkinProperties
{
    juce::Font font { 12.0f };
    juce::Colour textColour { juce::Colours::black };
    juce::Colour backgroundColour { juce::Colours::white };
    int popTimeMs = 2000;
};

/** A scrolled view: its place and height, and its vertical scroll bar's
    thickness, padding and colours. */
struct ViewportSkinProperties
{
    bool valid = false;
    juce::Point<int> position;
    int height = 0;
    int scrollBarPadding = 0;
    int scrollBarThickness = 0;
    juce::Colour scrollBarBackground, scrollBarThumb, scrollBarTrack;
};
