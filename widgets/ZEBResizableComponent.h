#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Mix-in that lets a skinned widget be shown larger or smaller than its skin
    without being laid out again: it remembers the bounds the skin gave it, once,
    and applies a uniform scale to itself as a component transform.
    Message thread only. */
class ZEBResizableComponent
{
public:
    virtual ~ZEBResizableComponent() = default;

    /** Stores the skin bounds when none are stored yet and, when apply is true,
        sets the scale transform; a widget with skin-scaled parts passes the
        scale on to them. */
    virtual void applyScale (bool apply) = 0;

    void setScale (double scale, bool apply);
    void setSkinBounds (int x, int y, int width, int height);
    void rememberSkinBounds (juce::Rectangle<int> r);
    bool hasSkinBounds() const { return skinBounds.getWidth() > 0 && skinBounds.getHeight() > 0; }

    static juce::Rectangle<int> scaleRectangle (juce::Rectangle<int> r, double scale);

    double scaleFactor = 1.0;
    juce::Rectangle<int> skinBounds;

protected:
    /** The rule every widget's applyScale follows for its own component. */
    void applyScaleTo (juce::Component& component, bool apply);
};
