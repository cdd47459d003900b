#pragma once

#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An image inside a frame of a given thickness, on an optional fill; a
    tooltip client through the framework's image component.
    Message thread only. */
class ZEBBorderedImageComponent : public juce::ImageComponent,
                                  public ZEBResizableComponent,
                                  public ZEBEffectParam_Impl
{
public:
    explicit ZEBBorderedImageComponent (const juce::String& componentName = {});

    void setBorder (float thickness, juce::Colour colour);
    void setFill (bool fill, juce::Colour colour);

    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override;
    void displayTextChanged() override {}

private:
    float borderThickness = 1.0f;
    juce::Colour borderColour { 0xFF000000 };
    bool fills = false;
    juce::Colour fillColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBBorderedImageComponent)
};
