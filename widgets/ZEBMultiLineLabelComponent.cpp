#include "widgets/ZEBMultiLineLabelComponent.h"

#include "widgets/skin/SkinManager.h"

ZEBMultiLineLabelComponent::ZEBMultiLineLabelComponent (const SkinManager* skinManager,
                                                        int x,
                                                        int y,
                                                        int w,
                                                        int h,
                                                        const juce::String& name,
                                                        const juce::String& text,
                                                        juce::Colour backgroundColour,
                                                        juce::Colour textColour,
                                                        const juce::String& fontName)
    : width (w),
      height (h)
{
    setColour (textColourId, textColour);
    setColour (highlightedTextColourId, textColour);
    setColour (backgroundColourId, backgroundColour);
    setColour (highlightColourId, backgroundColour);
    setColour (shadowColourId, backgroundColour);

    setName (name);
    setBounds (x, y, width, height);

    setMultiLine (true, true);
    setReadOnly (true);
    setCaretVisible (false);
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (fontName.isNotEmpty() && skinManager != nullptr)
    {
        auto typeface = skinManager->getTypeface (fontName);
        font = typeface != nullptr ? juce::Font (typeface) : juce::Font();
        applyFontToAllText (font);
    }

    setText (text, false);
}
