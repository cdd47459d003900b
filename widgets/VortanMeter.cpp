/*
 * Turns polled levels into the visible width of an image strip. Each timer tick passes the
 * source's reading through setLevel, which holds or decays it, then scales and clamps the result
 * into the fraction that paint uses. Stopping leaves the last held level and fraction in place.
 */
#include "widgets/VortanMeter.h"

#include <cmath>

VortanMeter::VortanMeter (juce::Rectangle<int> bounds, int x, int y, const juce::Image& background, const juce::Image& fill)
    : backgroundImage (background),
      fillImage (fill),
      meterX (x),
      meterY (y)
{
    setBounds (bounds);
}

void VortanMeter::start (LevelSource& levelSource)
{
    source = &levelSource;
    startTimer (pollIntervalMs);
}

void VortanMeter::stop()
{
    stopTimer();
    source = nullptr;
}

void VortanMeter::setLevel (float level)
{
    static constexpr float silence = 0.001f;

    // A level that is not a number (a broken source) reads as silence.
    if (! std::isfinite (level))
        level = 0.0f;

    // With a factor of 0.5, a held 0.8 and a reading of 0.1 give 0.4. Multiplying alone would only
    // creep towards zero, so at or below the silence threshold it drops to 0. A factor of 0 turns
    // decay off, and the held level follows each reading.
    if (level <= heldLevel && decayFactor != 0.0f)
        heldLevel = heldLevel > silence ? heldLevel * decayFactor : 0.0f;
    else
        heldLevel = level;
}

void VortanMeter::timerCallback()
{
    if (source != nullptr)
        setLevel (source->getLevel());

    fraction = juce::jlimit (0.0f, 1.0f, levelScale * heldLevel);
    repaint();
}

void VortanMeter::paint (juce::Graphics& g)
{
    const juce::Rectangle<int> meterArea (meterX, meterY, getWidth(), getHeight());

    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage,
                       meterArea.getCentreX() - backgroundImage.getWidth() / 2,
                       meterArea.getCentreY() - backgroundImage.getHeight() / 2);

    if (fillImage.isValid())
    {
        // The strip is cropped, not squeezed: source and target share this width, so 200 pixels at
        // 0.25 show the left 50.
        const auto width = static_cast<int> (static_cast<float> (fillImage.getWidth()) * fraction);

        if (width > 0)
            g.drawImage (fillImage, meterX, meterY, width, fillImage.getHeight(), 0, 0, width, fillImage.getHeight());
    }
}

void VortanMeter::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
