#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class ZEBGraphComponent;

/** What the skin says about the parts of a panel that are not a kit widget of
    their own: the panel's box, its pictures and plots, its editable name, the
    plain labels of the metadata dialog and its rows. The skin manager reads
    each from one element (see SkinManager's panel readers); a panel places
    and colours its parts from the record and never reads the element itself.
    Each record's `valid` is set when a read completes. */

/** A panel, dialog or picture: where it stands and how large it is (its
    "bounds", else "positionX", "positionY", "width" and "height"), its
    picture ("icon"), its background colour, and for a dialog drawn over a
    shaded window the window's and the dialog's rectangles (a dialog the skin
    places at 0,0 stands centred in the window) and the dialog's colour. */
struct PanelBoxSkinProperties
{
    bool valid = false;
    juce::Rectangle<int> bounds;
    juce::Image image;
    std::optional<juce::Colour> backgroundColour;
    juce::Rectangle<int> backgroundBounds;
    juce::Rectangle<int> dialogBounds;
    std::optional<juce::Colour> dialogColour;
};

/** A picture that a panel draws itself, where the skin places it: a panel
    box's picture and the top left of its bounds. */
struct PlacedSkinImage
{
    juce::Image image;
    juce::Point<int> position;
};

/** A plot: its background pictures (the frequency one doubles as the only
    one where a plot has one), the area its curve is drawn in, the curve's
    colour and thickness, whether zero is mid-height, and where it stands. */
struct PlotSkinProperties
{
    bool valid = false;
    juce::Image background;
    juce::Image timeBackground;
    juce::Rectangle<int> curveArea;
    juce::Colour lineColour;
    float lineThickness = 0.0f;
    bool centredZero = false;
    juce::Point<int> position;
};

/** The plot a record describes, placed where the record says; null when the
    record was not read. */
std::unique_ptr<ZEBGraphComponent> makeSkinnedPlot (const PlotSkinProperties& settings);

/** A label whose text the user edits in place (an IR's or a mix's name):
    its own background, and the colours its editor opens with. A framed label
    (one that gives its background as "backgroundColourId") also takes its
    outline and text colours for itself, edited or not. Colours the element
    leaves out keep the look-and-feel's. */
struct EditableNameSkinProperties
{
    bool valid = false;
    std::optional<juce::Colour> background;
    std::optional<juce::Colour> frameOutline, frameText;
    std::optional<juce::Colour> editorOutline, editorFocusedOutline, editorText;
    std::optional<juce::Colour> editorHighlight, editorHighlightedText, editorCaret;
};

/** The one way an editable name label takes its colours: the label's own,
    and the editor's, which the label hands its editor when editing starts. */
void applyEditableNameSkin (juce::Label& label, const EditableNameSkinProperties& settings);

/** A framework label or text field of the metadata dialog: its name, text and
    rectangle ("rect"), its font (size 15 when the element gives none), its
    justification (centred left when none) and its text colour (black when
    none); for a field, also its background and outline colours. */
struct PlainLabelSkinProperties
{
    bool valid = false;
    juce::String name;
    juce::String text;
    juce::Rectangle<int> bounds;
    juce::Font font;
    int justification = 0;
    juce::Colour textColour;
    juce::Colour background, outline, outlineWhenEditing;
};

/** A row of the metadata dialog: its name and prefix, which metadata it
    edits, the values it offers, whether it starts ticked for the file name
    and the cab name, and its height in the dialog. */
struct MetaRowSkinProperties
{
    bool valid = false;
    juce::String name;
    juce::String prefix;
    int metaId = 0;
    juce::StringArray availableValues;
    bool checkFile = false;
    bool checkCab = false;
    int y = 0;
};
