#pragma once

#include <juce_core/juce_core.h>

/** Collects what is written to the log while it lives. */
struct LogCapture : public juce::Logger
{
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::StringArray lines;
};
