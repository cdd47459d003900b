#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** A readout's text for a number, made again only when the number changes:
    a panel that shows the session again while it stands still formats
    nothing. A number that is not a number is formatted every time. */
class CachedNumberText
{
public:
    template <typename Format>
    const juce::String& of (double value, Format&& format)
    {
        if (! shownValue.has_value() || *shownValue != value)
        {
            text = format (value);
            shownValue = value;
        }
        return text;
    }

private:
    std::optional<double> shownValue;
    juce::String text;
};
