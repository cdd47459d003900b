/*
 * Checks that the names panels use for their parts exist in the embedded skin. tableOf flattens
 * each panel's table into a PanelTable, so that tables of different template types fit one array,
 * and the test walks that array with a loaded skin. Names tagged Widget go through the skin
 * manager, which gathers the misses for one comparison at the end; names with other tags are
 * checked on the spot by holdsElement. The skin has to load before the first lookup.
 */
#include "app/boxes/AboutDialog.h"
#include "app/boxes/LumaspanDialog.h"
#include "app/content/TavrinDialog.h"
#include "app/export/SaveExportDialog.h"
#include "app/look/TavrinLookAndFeel.h"
#include "app/mixer/MixDialog.h"
#include "app/mixer/SelectDialog.h"
#include "app/mixer/TavrinMixerSlotComponent.h"
#include "app/mixer/TavrinSlotComponent.h"
#include "resources/EmbeddedSkin.h"
#include "tools/batch/BatchToolDialogs.h"
#include "tools/browser/BrowseDialog.h"
#include "tools/cabs/CabEasySetupDlg.h"
#include "tools/cabs/CabListContent.h"
#include "tools/capture/CabSlotChooser.h"
#include "tools/capture/IRCaptureDialog.h"
#include "tools/capture/IRMetaDataDlg.h"
#include "tools/rename/IRRenameDialog.h"
#include "tools/searchpaths/IRSearchDialog.h"
#include "tools/searchpaths/IRSearchPathDialog.h"

#include <gtest/gtest.h>

namespace
{
// One panel's table without its template types. The strings are held by value, so a row stays
// valid once its source table is gone; panel is a bare pointer and must outlive the row, as the
// string literals passed here do.
struct PanelTable
{
    const char* panel;
    juce::String section;
    juce::StringArray names;
    // Picks the lookup in the test: "Widget" goes to findWidget, another tag to holdsElement.
    juce::String tag;
};

template <typename Panel, typename... OwnParts>
PanelTable tableOf (const char* panel, const SkinTable<Panel, OwnParts...>& table)
{
    return { panel, table.section, table.names(), table.tag };
}

// Elements other than widgets are checked here; the skin manager looks up widgets only.
bool holdsElement (const SkinManager& skin, const PanelTable& table, const juce::String& name)
{
    // An unknown section counts as not holding the element. Just the first child of that name is
    // looked at, so if it has another tag the answer is false even when a later namesake would
    // fit.
    const auto* section = skin.getSection (table.section);
    const auto* element = section != nullptr ? section->getChildByAttribute ("name", name) : nullptr;
    return element != nullptr && element->hasTagName (table.tag);
}

// For panels whose skinTable() takes no arguments; tables chosen by layout or tool settings go to
// the overload above.
template <typename Panel>
PanelTable tableOf (const char* panel)
{
    return tableOf (panel, Panel::skinTable());
}
} // namespace

// A name in a panel's table that the skin lacks leaves the panel without that
// part; the skin manager reports it by its section and name.
TEST (SkinTables, EveryPanelNamesOnlyElementsOfItsSectionOfTheProgramsSkin)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());

    const PanelTable tables[] = {
        tableOf<TavrinDialog> ("main window"),
        tableOf<SaveExportDialog> ("save and export"),
        tableOf<TavrinSlotComponent> ("selector slot"),
        tableOf<TavrinMixerSlotComponent> ("mixer strip"),
        tableOf<SelectDialog> ("selector"),
        tableOf<MixDialog> ("mixer"),
        tableOf<AboutDialog> ("about box"),
        tableOf<LumaspanDialog> ("Lumaspan box"),
        tableOf ("alert boxes", TavrinLookAndFeel::alertSkinTable()),
        tableOf ("title bar", TavrinLookAndFeel::titlebarSkinTable()),
        tableOf ("dialog boxes", TavrinLookAndFeel::dialogSkinTable()),
        tableOf<IRRenameDialog> ("rename"),
        tableOf<IRSearchPathDialog> ("search paths"),
        tableOf<IRSearchDialog> ("search for missing IRs"),
        tableOf<CabListContent> ("cab list"),
        tableOf<CabEasySetupDlg> ("easy set-up"),
        tableOf<BrowseDialog> ("browser"),
        tableOf<IRCaptureDialog> ("capture"),
        tableOf<CabSlotChooser> ("user cab chooser"),
        tableOf ("metadata editor", IRMetaDataDlg::skinTable (IRMetaDataDlg::editorLayout)),
        tableOf ("capture names", IRMetaDataDlg::skinTable (IRMetaDataDlg::nameGeneratorLayout)),
        tableOf ("metadata rows", IRMetaDataDlg::rowSkinTable (IRMetaDataDlg::editorLayout)),
        tableOf ("capture name rows", IRMetaDataDlg::rowSkinTable (IRMetaDataDlg::nameGeneratorLayout)),
        tableOf ("WAV to SysEx", BatchToolDialog::skinTable (Wav2SyxDialog::toolSettings)),
        tableOf ("IR to SysEx", BatchToolDialog::skinTable (IR2SyxDialog::toolSettings)),
        tableOf ("raw SysEx to IR", BatchToolDialog::skinTable (RawSyx2IRDialog::toolSettings)),
        tableOf ("IR to raw data", BatchToolDialog::skinTable (IR2RawDataDialog::toolSettings)),
        tableOf ("phase invert", BatchToolDialog::skinTable (IRPhaseInvertDialog::toolSettings)),
        tableOf ("copy file name to IR name", BatchToolDialog::skinTable (CopyFilenameToIRNameDialog::toolSettings)),
        tableOf ("batch compensation", BatchToolDialog::skinTable (BatchCompensationDialog::toolSettings)),
    };
    for (const auto& table : tables)
    {
        // An empty table would run the inner loop zero times and pass unnoticed.
        ASSERT_FALSE (table.names.isEmpty()) << table.panel;
        // The result of findWidget is not needed here, since a miss stays recorded in skin until
        // the check after the loops.
        for (const auto& name : table.names)
            if (table.tag == "Widget")
                skin.findWidget (table.section, name);
            else
                EXPECT_TRUE (holdsElement (skin, table, name)) << table.panel << ": " << table.section << "/" << name;
    }
    // Joined into one string, so a failure prints every recorded miss at once.
    EXPECT_EQ (skin.getMissingElements().joinIntoString (", "), "");
}
