/*
 * Builds the three panels from the references in Parts, and initialises the selector only once all
 * three exist.
 */
#include "app/content/SelectMixPanelSet.h"

SelectMixPanelSet::SelectMixPanelSet (const Parts& parts)
    : selector (&parts.selectorHost, parts.reads.basics, parts.reads.activity, parts.slotEditor, parts.importer),
      mixer (parts.reads.basics.commands, parts.reads.basics.skin, parts.slotEditor),
      saveExport (parts.saveExportHost, parts.reads, parts.slotEditor)
{
    selector.initialise();
}
