#pragma once

#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A read-only, word-wrapped text panel for help and information texts.
    Message thread only. */
class ZEBMultiLineLabelComponent : public juce::TextEditor
{
public:
    explicit ZEBMultiLineLabelComponent (const MultiLineLabelSkinProperties& properties);

    /** The font is the skin's typeface of that name, applied only when a
        font name and a skin manager are given. */
    ZEBMultiLineLabelComponent (const SkinManager* skinManager,
                                int x,
                                int y,
                                int width,
                                int height,
                                const juce::String& name,
                                const juce::String& text,
                                juce::Colour backgroundColour,
                                juce::Colour textColour,
                                const juce::String& fontName);

private:
    int width, height;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBMultiLineLabelComponent)
};
