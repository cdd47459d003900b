/*
 * Moves a bar within `travel` along one axis and announces each move by storing an event code and
 * then sending a change message. A drag is armed in mouseDown, moves and limits the bar in
 * mouseDrag and ends in mouseUp; setProportion places the bar directly. Change messages are
 * asynchronous and may be merged, so a listener reads the latest code with getEventCode and may
 * see one message for several steps.
 */
#include "widgets/ZEBWindowSplitter.h"

#include <cmath>

namespace
{
// To the closest integer, an exact half to the even one.
int roundHalfEven (double value)
{
    // Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return (int) std::nearbyint (value);
}
} // namespace

void ZEBWindowSplitter::setProportion (double proportion)
{
    // Written as a negated range test so that NaN, which fails every comparison, also falls back
    // to the default.
    if (! (proportion >= 0.0 && proportion <= 1.0))
        proportion = defaultProportion;

    // The distance open to the bar is the travel less the bar's own size. With a travel of 400
    // from x = 100 and a bar 8 wide, 0.5 gives 100 + 196 = 296.
    if (movesHorizontally)
        setTopLeftPosition (travel.getX() + roundHalfEven (proportion * (travel.getWidth() - getWidth())), getY());
    else
        setTopLeftPosition (getX(), travel.getY() + roundHalfEven (proportion * (travel.getHeight() - getHeight())));

    setEventCode (placed);
}

void ZEBWindowSplitter::setEventCode (int code)
{
    {
        // The lock covers the store alone and is released before the message is sent.
        const juce::ScopedLock lock (eventLock);
        eventCode = code;
    }
    sendChangeMessage();
}

int ZEBWindowSplitter::getEventCode() const
{
    const juce::ScopedLock lock (eventLock);
    return eventCode;
}

void ZEBWindowSplitter::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;
    updateMouseCursor();
}

void ZEBWindowSplitter::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    updateMouseCursor();
}

void ZEBWindowSplitter::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // A double click returns the bar to its default place. `dragging` stays false, so moving the
    // mouse during this press does nothing and its release sends no second `placed`.
    if (e.getNumberOfClicks() > 1)
    {
        setProportion (defaultProportion);
        return;
    }

    if (! dragging)
    {
        updateMouseCursor();
        dragger.startDraggingComponent (this, e);
        dragging = true;
    }
}

void ZEBWindowSplitter::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    dragger.dragComponent (this, e, nullptr);
    // The dragger has no constrainer and moves the bar on both axes; this puts it back on its line
    // and inside the limits.
    setBounds (keptInTravel (getBounds()));
    setEventCode (moved);
}

void ZEBWindowSplitter::mouseUp (const juce::MouseEvent&)
{
    updateMouseCursor();
    if (dragging)
    {
        dragging = false;
        setEventCode (placed);
    }
}

juce::Rectangle<int> ZEBWindowSplitter::keptInTravel (juce::Rectangle<int> bounds) const
{
    // The position across the axis is fixed to the start of the travel. A travel from 100 to 500
    // lets a bar 8 wide start at 100 to 492. For a bar longer than the travel, jmax keeps the
    // upper limit from falling below the lower.
    if (movesHorizontally)
        return bounds.withPosition (juce::jlimit (travel.getX(), juce::jmax (travel.getX(), travel.getRight() - bounds.getWidth()), bounds.getX()),
                                    travel.getY());

    return bounds.withPosition (travel.getX(),
                                juce::jlimit (travel.getY(), juce::jmax (travel.getY(), travel.getBottom() - bounds.getHeight()), bounds.getY()));
}

juce::MouseCursor ZEBWindowSplitter::getMouseCursor()
{
    if (mouseOver && isEnabled() && dragEnabled)
        return movesHorizontally ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor;

    return juce::Component::getMouseCursor();
}

void ZEBWindowSplitter::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    g.fillAll (backgroundColour);

    g.setColour (lineColour);
    // A line as thick as the bar or thicker is left out. For a bar 9 wide and a line of 3, it
    // starts at 4 - 1 = 3.
    if (movesHorizontally && lineThickness < w)
        g.fillRect (w / 2 - lineThickness / 2, 0, lineThickness, h);
    else if (! movesHorizontally && lineThickness < h)
        g.fillRect (0, h / 2 - lineThickness / 2, w, lineThickness);

    g.setColour (gripColour);
    g.fillEllipse ((float) juce::jmax (0, (w - gripWidth) / 2),
                   (float) juce::jmax (0, (h - gripHeight) / 2),
                   (float) gripWidth,
                   (float) gripHeight);
}

void ZEBWindowSplitter::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
