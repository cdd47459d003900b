#pragma once

#include <juce_core/juce_core.h>

/** What a batch worker tells the world while it runs. The worker calls every
    function on its own thread and never waits for what they start: a box is
    posted to the message thread, never awaited, so a worker that is being
    stopped by a closing window can always finish. */
class BatchReport
{
public:
    virtual ~BatchReport() = default;

    /** The bar's value: (i + 1) / n after the file at index i, held below 1
        while the run goes on, 0 when it ends. */
    virtual void progressed (double progress) = 0;

    /** A file the run has written (replaced whole) or rewritten in place. */
    virtual void itemWritten (const juce::File& output) = 0;

    /** A failure the user is told of at once with a warning box. */
    virtual void failed (const juce::String& title, const juce::String& message) = 0;

    /** The run is over; count is what it converted (files or channels). */
    virtual void ended (int count) = 0;
};
