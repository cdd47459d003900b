/*
 * Holds the constant tables that tie command ids to menu items and default keys. Each menu is a
 * flat list of rows whose first field is either a command id or one of the markers for a
 * separator, a submenu's start or end, or the end of the table. menuTables gathers the five lists,
 * and defaultKeyTable stands apart with its own end row. The header's extern declarations give
 * these const arrays external linkage, which namespace-scope constants otherwise lack.
 */
#include "app/ground/CommandTables.h"

namespace CommandTables
{
namespace
{
    // Short names for the row markers and key modifiers, kept local to this file so that the
    // tables stay readable.
    constexpr auto separator = MenuTableEntry::separator;
    constexpr auto submenuStart = MenuTableEntry::submenuStart;
    constexpr auto submenuEnd = MenuTableEntry::submenuEnd;
    constexpr auto endOfTable = MenuTableEntry::endOfTable;
    constexpr auto command = juce::ModifierKeys::commandModifier;
    constexpr auto shift = juce::ModifierKeys::shiftModifier;
} // namespace

using namespace CommandIds;

// Row order sets the menu order, not the ids: Vortan II Max+ is 1066 and Vortan III 1106, yet both
// stand before Floorion, 1100.
const MenuTableEntry connectMenuTable[] = {
    { connectVortanII, "Vortan II", "", "File", true, false },
    { connectVortanIIMax, "Vortan II Max", "", "File", true, false },
    { connectVortanIIMaxPlus, "Vortan II Max+", "", "File", true, false },
    { connectVortanIII, "Vortan III", "", "File", true, false },
    { connectFloorion, "Floorion", "", "File", true, false },
    { connectCompacta, "Compacta", "", "File", true, false },
    { separator, "", "", "", true, false },
    { disconnect, "Disconnect", "", "File", true, false },
    { endOfTable, "", "", "", true, false },
};

const MenuTableEntry sessionMenuTable[] = {
    { newSession, "New Session", "", "File", true, false },
    { openSession, "Open Session", "", "File", true, false },
    { separator, "", "", "", true, false },
    { saveSession, "Save Session", "", "File", true, false },
    { saveSessionAs, "Save Session As...", "", "File", true, false },
    { endOfTable, "", "", "", true, false },
};

// The tools' items show the titles of the tool table.
const MenuTableEntry toolsMenuTable[] = {
    { wav2Syx, "", "", "File", true, false },
    { ir2Syx, "", "", "File", true, false },
    { irPhaseInvert, "", "", "File", true, false },
    { refIRBatch, "", "", "File", true, false },
    { rawSyx2IR, "", "", "File", true, false },
    { ir2RawData, "", "", "File", true, false },
    { separator, "", "", "", true, false },
    { irCapture, "", "", "File", true, false },
    { separator, "", "", "", true, false },
    { irRename, "", "", "File", true, false },
    { copyFilenameToIRName, "", "", "File", true, false },
    { endOfTable, "", "", "", true, false },
};

// Nesting is expressed by marker rows alone, so each submenuStart needs its submenuEnd before the
// next separator or the following items would fall inside the submenu. The start row carries the
// submenu's title. Two items are both labelled "Enable"; only their ids and the submenu around
// them tell them apart.
const MenuTableEntry settingsMenuTable[] = {
    { irSearchPaths, "", "", "File", true, false },
    { audioSettings, "Audio Settings...", "", "File", true, false },
    { separator, "", "", "", true, false },
    { submenuStart, "Output Format", "", "File", true, false },
    { outputFormatNormal, "Normal", "", "File", true, false },
    { outputFormatLumaspan, "Lumaspan", "", "File", true, false },
    { submenuEnd, "", "", "File", true, false },
    { separator, "", "", "", true, false },
    { submenuStart, "Default Processing Mode", "", "File", true, false },
    { processingModeNone, "None", "", "File", true, false },
    { processingModeMinPhase, "Min Phase", "", "File", true, false },
    { processingModeAutoTrim, "Auto Trim", "", "File", true, false },
    { submenuEnd, "", "", "File", true, false },
    { separator, "", "", "", true, false },
    { submenuStart, "Single Solo Mode", "", "File", true, false },
    { singleSoloMode, "Enable", "", "File", true, false },
    { submenuEnd, "", "", "File", true, false },
    { separator, "", "", "", true, false },
    { submenuStart, "Animation", "", "File", true, false },
    { animation, "Enable", "", "File", true, false },
    { submenuEnd, "", "", "File", true, false },
    { endOfTable, "", "", "", true, false },
};

// The last two commands carry "Help" in the fourth field where the other commands have "File", and
// the About row alone fills the third.
const MenuTableEntry helpMenuTable[] = {
    { irCaptureGuide, "IR Capture Guide", "", "File", true, false },
    { checkForUpdates, "Check for updates...", "", "File", true, false },
    { separator, "", "", "", true, false },
    { releaseNotes, "View Release Notes...", "", "Help", true, false },
    { about, "About...", "About", "Help", true, false },
    { endOfTable, "", "", "", true, false },
};

// The elements are plain pointers, so a table's length is lost here and its endOfTable row is the
// only sign of where it stops. The size 5 must match the declaration in the header.
const MenuTableEntry* const menuTables[5] = { connectMenuTable, sessionMenuTable, toolsMenuTable, settingsMenuTable, helpMenuTable };

// Ends with a row whose id is 0, which no command uses, as the ids start at 1000. The slot rows
// count up from irImportFirst: key '8' gives 1004 + 7 = 1011, the row that CommandKeys::typedKey
// makes reachable when Ctrl+8 arrives as DEL. Save and Save As share 'S' and differ only by Shift.
const DefaultKeyEntry defaultKeyTable[] = {
    { newSession, 'N', command },
    { openSession, 'O', command },
    { saveSession, 'S', command },
    { saveSessionAs, 'S', command | shift },
    { irImportFirst + 0, '1', command },
    { irImportFirst + 1, '2', command },
    { irImportFirst + 2, '3', command },
    { irImportFirst + 3, '4', command },
    { irImportFirst + 4, '5', command },
    { irImportFirst + 5, '6', command },
    { irImportFirst + 6, '7', command },
    { irImportFirst + 7, '8', command },
    { irCapture, 'I', command },
    { checkForUpdates, 'U', command },
    { irRename, 'R', command },
    { animation, 'A', command },
    { 0, 0, 0 },
};
} // namespace CommandTables
