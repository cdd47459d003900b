#pragma once

#include "tests/widgets/WidgetTestWindow.h"
#include "widgets/ZEBEffectParam.h"

#include <vector>

/** Listens to a widget's binding and keeps the event code of each change
    message that reaches it (a burst before the loop runs arrives as one). */
class EventRecorder : public juce::ChangeListener
{
public:
    explicit EventRecorder (ZEBEffectParam& source)
        : param (source)
    {
        param.addChangeListener (this);
    }

    ~EventRecorder() override { param.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        codes.push_back (param.getEventCode());
        details.push_back (param.getEventDetail());
    }

    /** Runs the message loop until count messages have arrived, then a little
        longer so that a stray further message would be seen too. */
    bool waitFor (size_t count, int timeoutMs = 1000)
    {
        const auto arrived = WidgetTestWindow::runUntil ([this, count]
                                                         { return codes.size() >= count; },
                                                         timeoutMs);
        WidgetTestWindow::runFor (30);
        return arrived && codes.size() == count;
    }

    void clear()
    {
        codes.clear();
        details.clear();
    }

    std::vector<int> codes;
    std::vector<int> details;

private:
    ZEBEffectParam& param;
};
