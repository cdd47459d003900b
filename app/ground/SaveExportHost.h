#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CabPickerPanel;

/** What the save-and-export panel reaches of the main content component
    beyond the long-lived objects a ToolHost gives and the slot editor: the
    scratch-pad menu and the cab picker. Message thread only. */
class SaveExportHost
{
public:
    virtual ~SaveExportHost() = default;

    /** Shows the scratch-pad menu at the label; the choice comes back through
        SaveExportPanel::setScratchpadIndex when the requester is the panel. */
    virtual void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester) = 0;
    /** Null until the cab picker is installed. */
    virtual CabPickerPanel* getCabPicker() = 0;
};
