/*
 * Sets up a juce::TextEditor as a plain text panel, entirely in its constructors. The longer
 * constructor packs its arguments into a record and hands it to the other, so both kinds of call
 * share one setup.
 */
#include "widgets/ZEBMultiLineLabelComponent.h"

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
    : ZEBMultiLineLabelComponent (makeMultiLineLabelSkinProperties (skinManager, { x, y, w, h }, name, text, backgroundColour, textColour, fontName))
{
}

ZEBMultiLineLabelComponent::ZEBMultiLineLabelComponent (const MultiLineLabelSkinProperties& p)
    : width (p.bounds.getWidth()),
      height (p.bounds.getHeight())
{
    setColour (textColourId, p.textColour);
    // Read-only text can still be selected, so the highlight takes the normal colours and a
    // selection does not show.
    setColour (highlightedTextColourId, p.textColour);
    setColour (backgroundColourId, p.backgroundColour);
    setColour (highlightColourId, p.backgroundColour);
    setColour (shadowColourId, p.backgroundColour);

    setName (p.name);
    setBounds (p.bounds);

    setMultiLine (true, true);
    setReadOnly (true);
    setCaretVisible (false);
    setMouseCursor (juce::MouseCursor::NormalCursor);

    // Without a font the editor keeps its default one. applyFontToAllText also sets the current
    // font, so the text put in below takes it.
    if (p.font.has_value())
    {
        font = *p.font;
        applyFontToAllText (font);
    }

    // The false keeps the editor from sending a change message for this first text.
    setText (p.text, false);
}
