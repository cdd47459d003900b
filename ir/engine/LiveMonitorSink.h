#pragma once

/** Where the mix engine sends the mix for live monitoring: the live filter and
    its two settings. The live-audio adapter implements it, so the engine needs
    no audio-processor code.

    Threads: every call is made under the mix engine's live-copy lock, on its
    thread (the live load) or on the message thread (leaving live mode). */
class LiveMonitorSink
{
public:
    virtual ~LiveMonitorSink() = default;

    /** Hands over the mix (16384 samples at 48 kHz) to filter the input with. */
    virtual bool loadIR (const double* ir) = 0;
    /** The monitoring level, 0 to 1, before the volume taper. */
    virtual void setLevel (float level) = 0;
    /** On: the input is filtered and scaled; off: it passes unchanged. */
    virtual void setFilterEnabled (bool enabled) = 0;
};
