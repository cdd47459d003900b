#pragma once

#include "app/content/ToolPanels.h"
#include "ir/core/IRExportOptions.h"

class TavrinCommandTarget;

/** What the selector and its slots reach of the program beyond a tool's
    objects: the command target, the slot setters that keep the session and the
    mixer in step, the selection shared with the mixer strips and the other
    panels the slots hand work to. Message thread only; any pointer may be null
    while the program starts or in a test. */
class SelectorHost : public ToolHost
{
public:
    virtual TavrinCommandTarget* getCommandTarget() = 0;
    virtual void setSlotProcessingMode (int slot, ProcessingMode mode) = 0;
    virtual void setSlotDephase (int slot, double dephase) = 0;
    /** Announces the selected widget's slot and kind (1 a selector slot, 2 a
        mixer strip) to every slot and strip. */
    virtual void setSelectedSlot (int slot, int kind) = 0;
    virtual CabPickerPanel* getCabPicker() = 0;
    /** A metadata editor for one slot; null until the editor is installed. */
    virtual std::unique_ptr<MetadataEditorPanel> createMetadataEditor() = 0;
    /** The paths of the IR browser's selected entries, in list order. */
    virtual juce::StringArray getBrowserSelection() = 0;
};
