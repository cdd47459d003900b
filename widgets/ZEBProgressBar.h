#pragma once

#include "widgets/ZEBResizableComponent.h"
#include "widgets/skin/WidgetSkinProperties.h"

namespace detail
{
/** Holds the bar's value so that it exists before the framework bar is built on it. */
struct ProgressValue
{
    double progress = 0.0;
};
} // namespace detail

/** A progress bar that owns its value: whoever drives it writes `progress` (a
    fraction from 0 to 1) and the bar shows it at its next timer tick. Any other
    value is drawn as a bar of unknown length. Message thread only. */
class ZEBProgressBar : private detail::ProgressValue,
                       public juce::ProgressBar,
                       public ZEBResizableComponent
{
public:
    ZEBProgressBar();

    /** Takes the record's bounds, colours and text; an invalid record changes nothing. */
    void applySkinProperties (const ProgressBarSkinProperties& properties);

    void applyScale (bool apply) override;

    using detail::ProgressValue::progress;
};
