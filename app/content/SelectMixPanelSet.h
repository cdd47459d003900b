#pragma once

#include "app/export/SaveExportDialog.h"
#include "app/mixer/MixDialog.h"
#include "app/mixer/SelectDialog.h"

/** The Select & Mix panels, made with their parts when the program starts,
    before any window: the selector, the mixer and the save-and-export panel.
    They live as long as the program; the main content's skin places each in
    the window and has it build its widgets from the skin, and a panel the
    skin does not place is kept, unseen. Message thread only. */
class SelectMixPanelSet
{
public:
    /** What the panels read and ask, each outliving them. The slot editor
        and the importer may be made after the panels, which keep them and
        first use them once the program runs. */
    struct Parts
    {
        SaveExportDialog::Parts reads;
        SelectorHost& selectorHost;
        SaveExportDialog::Host& saveExportHost;
        SlotEditor& slotEditor;
        IRImporter& importer;
    };

    explicit SelectMixPanelSet (const Parts& parts);

    /** The panels as the slot editor, the Select & Mix area and the commands drive them. */
    SelectMixPanels faces() { return { selector, mixer, saveExport }; }

    SelectDialog selector;
    MixDialog mixer;
    SaveExportDialog saveExport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectMixPanelSet)
};
