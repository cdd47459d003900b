// The skin manager's panel readers: each reads one element into a record of
// PanelSkinRecords.h, so that panels place and colour their parts from typed
// values and never look an attribute up by name.

#include "widgets/skin/SkinManager.h"

#include "widgets/ZEBGraphComponent.h"
#include "widgets/skin/SkinValues.h"

#include <cmath>

namespace
{
constexpr int plainLabelFontSize = 15;

// Half of a difference, halves going to the even neighbour.
int centredOffset (int outer, int inner)
{
    // Halving as doubles keeps the half that integer division would drop. In the default rounding
    // mode, 25 and 20 give 12.5 - 10 = 2.5, which becomes 2, while 101 and 50 give 25.5, which
    // becomes 26. An inner size larger than the outer gives a negative offset.
    return (int) std::nearbyint (outer / 2.0 - inner / 2.0);
}
} // namespace

PanelBoxSkinProperties SkinManager::readPanelBox (const juce::XmlElement& e) const
{
    PanelBoxSkinProperties record;
    record.bounds = getSkinPosition (e);
    record.image = readImage (e, "icon");
    record.backgroundColour = getSkinColourIfGiven (e, "backgroundColor");
    // The attribute is spelt so in every skin.
    record.backgroundBounds = getSkinRectangle (e, "backgroudBounds");
    record.dialogBounds = getSkinRectangle (e, "dlgBounds");
    // Needs both rectangles read first. Only the window's size counts, not its position: a dialog
    // 300 wide in a window 400 wide gets x = 50. A dialog placed anywhere but 0,0, or one without
    // an area, is left as read.
    if (! record.dialogBounds.isEmpty() && record.dialogBounds.getPosition().isOrigin())
        record.dialogBounds.setPosition (centredOffset (record.backgroundBounds.getWidth(), record.dialogBounds.getWidth()),
                                         centredOffset (record.backgroundBounds.getHeight(), record.dialogBounds.getHeight()));
    record.dialogColour = getSkinColourIfGiven (e, "dlgColor");
    record.valid = true;
    return record;
}

PlotSkinProperties SkinManager::readPlotProperties (const juce::XmlElement& e) const
{
    PlotSkinProperties record;
    // "background" wins where an element has both names; "backgroundFreq" is looked up only
    // without it.
    record.background = readImage (e, e.hasAttribute ("background") ? "background" : "backgroundFreq");
    record.timeBackground = readImage (e, "backgroundTime");
    record.curveArea = getSkinRectangle (e, "drawableBounds");
    record.lineColour = getSkinColour (e, "lineColor");
    record.lineThickness = (float) getSkinReal (e, "lineThickness");
    record.centredZero = getSkinBool (e, "centerYZero");
    record.position = getSkinPoint (e);
    record.valid = true;
    return record;
}

std::unique_ptr<ZEBGraphComponent> makeSkinnedPlot (const PlotSkinProperties& s)
{
    if (! s.valid)
        return {};
    auto plot = std::make_unique<ZEBGraphComponent> (s.background, s.curveArea, s.lineColour, s.lineThickness, s.centredZero);
    // Moves the plot without touching its size, which the constructor call above is left to
    // settle.
    plot->setTopLeftPosition (s.position);
    return plot;
}

EditableNameSkinProperties SkinManager::readEditableNameProperties (const juce::XmlElement& e) const
{
    EditableNameSkinProperties record;
    // The attribute's presence alone decides this. A background given as "normalBgColor" still
    // colours the label, but leaves the frame colours empty.
    const bool framed = e.hasAttribute ("backgroundColourId");
    record.background = getSkinColourIfGiven (e, { "backgroundColourId", "normalBgColor" });
    if (framed)
    {
        record.frameOutline = getSkinColourIfGiven (e, "outlineColourId");
        record.frameText = getSkinColourIfGiven (e, "textColourId");
    }
    // "outlineColourId" and "textColourId" serve twice: for the label when framed, and for its
    // editor in either case. "editorOutlineColor" is the other name for both of the editor's
    // outlines, focused or not.
    record.editorOutline = getSkinColourIfGiven (e, { "outlineColourId", "editorOutlineColor" });
    record.editorFocusedOutline = getSkinColourIfGiven (e, { "focusedOutlineColourId", "editorOutlineColor" });
    record.editorText = getSkinColourIfGiven (e, "textColourId");
    record.editorHighlight = getSkinColourIfGiven (e, "highlightColourId");
    record.editorHighlightedText = getSkinColourIfGiven (e, "highlightedTextColourId");
    record.editorCaret = getSkinColourIfGiven (e, "caretColourId");
    record.valid = true;
    return record;
}

void applyEditableNameSkin (juce::Label& label, const EditableNameSkinProperties& s)
{
    // The pairs refer to the optionals inside the record instead of copying them, so the table
    // must not outlive it. Each frame colour is listed under two ids, which keeps the label's look
    // the same while it is edited.
    const std::pair<const std::optional<juce::Colour>&, int> colours[] = {
        { s.background, juce::Label::backgroundColourId },
        { s.frameOutline, juce::Label::outlineColourId },
        { s.frameOutline, juce::Label::outlineWhenEditingColourId },
        { s.frameText, juce::Label::textColourId },
        { s.frameText, juce::Label::textWhenEditingColourId },
        { s.editorOutline, juce::TextEditor::outlineColourId },
        { s.editorFocusedOutline, juce::TextEditor::focusedOutlineColourId },
        { s.editorText, juce::TextEditor::textColourId },
        { s.editorHighlight, juce::TextEditor::highlightColourId },
        { s.editorHighlightedText, juce::TextEditor::highlightedTextColourId },
        { s.editorCaret, juce::CaretComponent::caretColourId },
    };
    // An empty colour is skipped, not cleared: a label that already has a colour under that id
    // keeps it when a second record without one is applied.
    for (const auto& [colour, id] : colours)
        if (colour.has_value())
            label.setColour (id, *colour);
}

PlainLabelSkinProperties SkinManager::readPlainLabelProperties (const juce::XmlElement& e) const
{
    PlainLabelSkinProperties record;
    record.name = e.getStringAttribute ("name");
    record.text = e.getStringAttribute ("text");
    record.bounds = getSkinRectangle (e, "rect");
    record.font = readFont (e, "font");
    // Set after the font is read, since that assignment replaces the height too. The limits keep
    // the height positive: a fontSize of 0 becomes 0.1, and 20000 becomes 10000.
    record.font.setHeight ((float) juce::jlimit (0.1, 10000.0, (double) getSkinInt (e, "fontSize", plainLabelFontSize)));
    record.justification = getSkinJustification (e, "textJustify", juce::Justification::centredLeft);
    // Either attribute name gives the text colour. Black is filled in here, so the record holds a
    // plain colour and its user has no missing case to handle.
    record.textColour = getSkinColourIfGiven (e, { "textColourId", "fontColor" }).value_or (juce::Colours::black);
    record.background = getSkinColour (e, "backgroundColourId");
    record.outline = getSkinColour (e, "outlineColourId");
    record.outlineWhenEditing = getSkinColour (e, "outlineWhenEditingColourId");
    record.valid = true;
    return record;
}

MetaRowSkinProperties SkinManager::readMetaRowProperties (const juce::XmlElement& e) const
{
    MetaRowSkinProperties record;
    record.name = e.getStringAttribute ("name");
    record.prefix = e.getStringAttribute ("preFix");
    record.metaId = getSkinInt (e, "metaId");
    const auto values = e.getStringAttribute ("availableValues");
    // Splits at commas only and trims nothing: "A, B" gives "A" and " B" with its space. Quotes
    // have no special meaning, so a value cannot contain a comma.
    if (values.isNotEmpty())
        record.availableValues.addTokens (values, ",", {});
    // The ticks are numbers in the skin: 0 or a missing attribute leaves the box clear, and any
    // other number ticks it.
    record.checkFile = getSkinInt (e, "defaultCheckFile") != 0;
    record.checkCab = getSkinInt (e, "defaultCheckCab") != 0;
    record.y = getSkinInt (e, "y");
    record.valid = true;
    return record;
}
