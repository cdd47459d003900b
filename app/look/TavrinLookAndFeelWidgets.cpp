// The framework's own widgets drawn in the skin's palette: the choosers' file
// lists and path boxes, combo boxes, toggles, text boxes, scroll bars and
// progress bars, so that every window of the program looks like the main one.

#include "app/look/TavrinLookAndFeel.h"

#include "widgets/MiddleElision.h"

namespace
{
constexpr float controlCorner = 3.0f;

juce::Path downArrow (juce::Rectangle<float> area)
{
    const auto side = juce::jmin (area.getWidth(), area.getHeight()) * 0.4f;
    const auto centre = area.getCentre();
    juce::Path arrow;
    arrow.addTriangle (centre.x - side * 0.5f, centre.y - side * 0.25f, centre.x + side * 0.5f, centre.y - side * 0.25f, centre.x, centre.y + side * 0.35f);
    return arrow;
}

} // namespace

void TavrinLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    if (label.isBeingEdited())
        return;

    // A disabled button dims itself, its caption with it: dimmed once more
    // the caption could no longer be read.
    const bool dimmedByItsButton = dynamic_cast<juce::Button*> (label.getParentComponent()) != nullptr;
    const auto alpha = label.isEnabled() || dimmedByItsButton ? 1.0f : 0.5f;
    const auto font = getLabelFont (label);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (font);
    g.drawFittedText (label.getText(), area, label.getJustificationType(), juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());
    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds());
}

void TavrinLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (0.5f);
    const auto alpha = box.isEnabled() ? 1.0f : 0.5f;
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (area, controlCorner);
    g.setColour (box.findColour (box.hasKeyboardFocus (true) ? juce::ComboBox::focusedOutlineColourId : juce::ComboBox::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (area, controlCorner, 1.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (alpha));
    g.fillPath (downArrow (juce::Rectangle<int> (buttonX, buttonY, buttonW, buttonH).toFloat()));
}

void TavrinLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked, bool isEnabled, bool isMouseOver, bool isButtonDown)
{
    const auto box = juce::Rectangle<float> (x, y, w, h).reduced (0.5f);
    const auto alpha = isEnabled ? 1.0f : 0.5f;
    g.setColour (palette.well.withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (box, controlCorner);
    g.setColour ((isMouseOver || isButtonDown ? palette.controlBorderOver : palette.controlBorder).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (box, controlCorner, 1.0f);
    if (! ticked)
        return;

    juce::Path tick;
    tick.startNewSubPath (box.getX() + w * 0.25f, box.getCentreY());
    tick.lineTo (box.getX() + w * 0.42f, box.getBottom() - h * 0.28f);
    tick.lineTo (box.getRight() - w * 0.22f, box.getY() + h * 0.25f);
    g.setColour (component.findColour (isEnabled ? juce::ToggleButton::tickColourId : juce::ToggleButton::tickDisabledColourId));
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void TavrinLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A text on the panel itself has no edge; a box has one, also when it
    // only shows a value.
    if (editor.findColour (juce::TextEditor::backgroundColourId).isTransparent())
        return;
    const bool focused = editor.isEnabled() && editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height);
}

void TavrinLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isVertical, int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));
    if (thumbSize <= 0)
        return;

    const auto thumb = (isVertical ? juce::Rectangle<int> (x, thumbStart, width, thumbSize)
                                   : juce::Rectangle<int> (thumbStart, y, thumbSize, height))
                           .toFloat()
                           .reduced (2.0f);
    const auto colour = isMouseOver || isMouseDown ? palette.controlBorderOver : bar.findColour (juce::ScrollBar::thumbColourId);
    g.setColour (colour);
    g.fillRoundedRectangle (thumb, juce::jmin (thumb.getWidth(), thumb.getHeight()) * 0.5f);
}

void TavrinLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress, const juce::String& text)
{
    const auto track = juce::Rectangle<float> ((float) width, (float) height);
    const auto background = bar.findColour (juce::ProgressBar::backgroundColourId);
    g.setColour (background);
    g.fillRoundedRectangle (track, controlCorner);

    // A value outside 0 to 1 says nothing of how far the task is: the track
    // and its text alone.
    const auto filled = progress >= 0.0 && progress <= 1.0 ? juce::roundToInt (progress * width) : 0;
    if (filled > 0)
    {
        g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
        g.fillRoundedRectangle (track.withWidth ((float) filled), controlCorner);
    }
    if (text.isEmpty())
        return;

    // The text in the well's colour over the fill and in the text colour over
    // the track, so that every letter reads.
    g.setFont (juce::Font ((float) juce::jlimit (12, 15, height - 6)));
    const auto drawIn = [&] (juce::Rectangle<int> clip, juce::Colour colour)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (clip);
        g.setColour (colour);
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, true);
    };
    drawIn ({ 0, 0, filled, height }, background);
    drawIn ({ filled, 0, width - filled, height }, palette.text);
}

void TavrinLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    g.setColour (palette.controlBorder);
    for (float i = 0.3f; i < 1.0f; i += 0.3f)
        g.drawLine ((float) w * i, (float) h, (float) w, (float) h * i, 1.0f);
}

namespace
{
// The focus ring, clear of the control's own edge, on which the selection
// marker sits.
constexpr int focusRingGap = 2;
constexpr float focusRingThickness = 1.5f;
constexpr float focusRingCorner = 3.0f;

// A component that covers the ring's gap but not the control would hide that
// side of the ring: the side moves in to the control's own edge.
void pullInUnder (juce::Rectangle<int>& ring, juce::Rectangle<int> own, juce::Rectangle<int> cover)
{
    if (! cover.intersects (ring) || cover.intersects (own))
        return;
    if (cover.getY() >= own.getBottom())
        ring.setBottom (own.getBottom());
    else if (cover.getBottom() <= own.getY())
        ring.setTop (own.getY());
    else if (cover.getX() >= own.getRight())
        ring.setRight (own.getRight());
    else if (cover.getRight() <= own.getX())
        ring.setLeft (own.getX());
}

// The ring, in the control's own space. It is drawn inside the control's
// panel, under any panel in front of that one (a mixer strip below an open
// drawer), so it keeps clear of those.
juce::Rectangle<int> uncoveredRing (juce::Component& control)
{
    const auto own = control.getLocalBounds();
    auto ring = own.expanded (focusRingGap);
    auto* held = control.getParentComponent();
    for (auto* holder = held != nullptr ? held->getParentComponent() : nullptr; holder != nullptr; held = holder, holder = holder->getParentComponent())
        for (int i = holder->getIndexOfChildComponent (held) + 1; i < holder->getNumChildComponents(); ++i)
            if (auto* front = holder->getChildComponent (i); front->isVisible())
                pullInUnder (ring, own, control.getLocalArea (holder, front->getBounds()));
    return ring;
}

// The ring's window can outlast the look that made it (a window closing
// with its focused control): it then draws nothing.
struct FocusRing : public juce::FocusOutline::OutlineWindowProperties
{
    explicit FocusRing (TavrinLookAndFeel& lookToDrawWith) : look (&lookToDrawWith) {}

    juce::Rectangle<int> getOutlineBounds (juce::Component& c) override { return c.localAreaToGlobal (uncoveredRing (c)); }

    void drawOutline (juce::Graphics& g, int width, int height) override
    {
        if (auto* tavrinLook = dynamic_cast<TavrinLookAndFeel*> (look.get()))
            tavrinLook->drawFocusRing (g, juce::Rectangle<float> ((float) width, (float) height));
    }

    juce::WeakReference<juce::LookAndFeel> look;
};
} // namespace

std::unique_ptr<juce::FocusOutline> TavrinLookAndFeel::createFocusOutlineForComponent (juce::Component&)
{
    return std::make_unique<juce::FocusOutline> (std::make_unique<FocusRing> (*this));
}

void TavrinLookAndFeel::drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area) const
{
    g.setColour (palette.focus);
    g.drawRoundedRectangle (area.reduced (focusRingThickness / 2.0f), focusRingCorner, focusRingThickness);
}
