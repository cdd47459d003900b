#pragma once

#include "app/contracts/ToolPanels.h"

/** What the selector and its slots ask of the program: the tools the slots
    hand work to. Message thread only. */
class SelectorHost
{
public:
    virtual ~SelectorHost() = default;

    /** The cab picker; a stand-in that never shows where none is installed. */
    virtual CabPickerPanel& getCabPicker() = 0;
    /** A metadata editor for one slot; null until the editor is installed. */
    virtual std::unique_ptr<MetadataEditorPanel> createMetadataEditor() = 0;
};
