#pragma once

#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An image-strip level meter with decay: the fill image grows from the left
    edge by the held level. Every 100 ms it asks its level source for a level.
    Message thread only. */
class VortanMeter : public juce::Component,
                    public ZEBResizableComponent,
                    private juce::Timer,
                    public juce::SettableTooltipClient
{
public:
    /** Where the meter's timer reads its level from. */
    struct LevelSource
    {
        virtual ~LevelSource() = default;
        virtual float getLevel() = 0;
    };

    VortanMeter (juce::Rectangle<int> bounds, int meterX, int meterY, const juce::Image& background, const juce::Image& fill);

    /** Polls the source every 100 ms until stop(); the source must outlive the polling. */
    void start (LevelSource& source);
    void stop();

    /** A louder level is held at once; a quieter one lets the held level decay. */
    void setLevel (float level);
    void setDecayFactor (float factor) noexcept { decayFactor = factor; }
    void setLevelScale (float newScale) noexcept { levelScale = newScale; }

    float getHeldLevel() const noexcept { return heldLevel; }
    float getFraction() const noexcept { return fraction; }

    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override;

private:
    static constexpr int pollIntervalMs = 100;

    void timerCallback() override;

    juce::Image backgroundImage, fillImage;
    int meterX, meterY;
    LevelSource* source = nullptr;
    float decayFactor = 0.0f;
    float levelScale = 1.0f;
    float heldLevel = 0.0f;
    float fraction = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VortanMeter)
};
