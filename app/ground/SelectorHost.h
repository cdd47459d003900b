#pragma once

#include "app/ground/ToolPanels.h"

/** What the selector and its slots reach of the program beyond a tool's
    objects and the slot editor: the other panels the slots hand work to (the
    commands go through the tool host's invokeCommand). Message thread only;
    any pointer may be null while the program starts or in a test. */
class SelectorHost : public ToolHost
{
public:
    virtual CabPickerPanel* getCabPicker() = 0;
    /** A metadata editor for one slot; null until the editor is installed. */
    virtual std::unique_ptr<MetadataEditorPanel> createMetadataEditor() = 0;
    /** The files of the IR browser's selected entries, in list order. */
    virtual juce::Array<juce::File> getBrowserSelection() = 0;
};
