/*
 * Binds the framework bar to the inherited value by reference and copies valid skin records onto
 * it.
 */
#include "widgets/ZEBProgressBar.h"

ZEBProgressBar::ZEBProgressBar()
    : juce::ProgressBar (progress)
{
}

void ZEBProgressBar::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}

void ZEBProgressBar::applySkinProperties (const ProgressBarSkinProperties& p)
{
    if (! p.valid)
        return;
    setColour (foregroundColourId, p.foregroundColour);
    setColour (backgroundColourId, p.backgroundColour);
    setBounds (p.bounds);
    // A record without text leaves the displayed text as it was.
    if (p.text.has_value())
        setTextToDisplay (*p.text);
}
