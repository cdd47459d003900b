#include "widgets/ZEBProgressBar.h"

ZEBProgressBar::ZEBProgressBar()
    : juce::ProgressBar (progress)
{
}

void ZEBProgressBar::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
