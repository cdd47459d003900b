#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** A progress window whose thread mirrors a value that its owner writes from
    any thread with setValue(). The thread checks the value every few
    milliseconds and hands changes to the window. */
class ZEBProgressDialog : public juce::ThreadWithProgressWindow
{
public:
    explicit ZEBProgressDialog (const juce::String& title, bool hasCancelButton = true);

    void setValue (double newValue) { value.store (newValue); }
    double getValue() const { return value.load(); }

    void run() override;

private:
    static constexpr int checkIntervalMs = 20;

    std::atomic<double> value { 0.0 };
    double lastValue = 0.0; // used by the dialog's thread only
};
