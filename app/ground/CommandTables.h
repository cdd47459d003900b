#pragma once

#include "widgets/MenuTables.h"

/** The program's command vocabulary: every menu entry, default key and
    programmatic action is one of these ids. The menu tables list the commands
    in the order the menus show them; every record is enabled and unticked, as
    the live state comes from the command target. */
namespace CommandIds
{
constexpr int newSession = 1000;
constexpr int openSession = 1001;
constexpr int saveSession = 1002;
constexpr int saveSessionAs = 1003;
constexpr int irImportFirst = 1004; // slots 1 to 8: 1004 to 1011
constexpr int wav2Syx = 1012;
constexpr int checkForUpdates = 1013;
constexpr int irCapture = 1014;
constexpr int irRename = 1015;
constexpr int ir2Syx = 1016;
constexpr int irSearchPaths = 1018;
constexpr int copyFilenameToIRName = 1019;
constexpr int audioSettings = 1021;
constexpr int outputFormatNormal = 1022;
constexpr int outputFormatLumaspan = 1023;
constexpr int connectVortanII = 1024;
constexpr int connectVortanIIMax = 1025;
constexpr int disconnect = 1026;
constexpr int removeIRFirst = 1027; // slots 1 to 9: 1027 to 1035
constexpr int removeAllIRs = 1036;
constexpr int showIRToolsFirst = 1046; // slots 1 to 8: 1046 to 1053
constexpr int refIRBatch = 1064;
constexpr int toolsNotice = 1065;
constexpr int connectVortanIIMaxPlus = 1066;
constexpr int irCaptureGuide = 1067;
constexpr int resetTransferButtons = 1073;
constexpr int hideIRToolsFirst = 1074; // slots 1 to 8: 1074 to 1081
constexpr int animation = 1082;
constexpr int singleSoloMode = 1083;
constexpr int unsoloOthersFirst = 1084; // slots 1 to 8: 1084 to 1091
constexpr int irPhaseInvert = 1092;
constexpr int processingModeNone = 1093;
constexpr int processingModeMinPhase = 1094;
constexpr int processingModeAutoTrim = 1095;
constexpr int connectFloorion = 1100;
constexpr int about = 1101;
constexpr int releaseNotes = 1102;
constexpr int showWaitCursor = 1103;
constexpr int hideWaitCursor = 1104;
constexpr int clearSelectedParameter = 1105;
constexpr int connectVortanIII = 1106;
constexpr int connectCompacta = 1107;
// The raw converters' commands, numbered after the rest of the set.
constexpr int rawSyx2IR = 1108;
constexpr int ir2RawData = 1109;

constexpr int slotCommands = 8;
constexpr int removeIRCommands = 9;
} // namespace CommandIds

namespace CommandTables
{
extern const MenuTableEntry connectMenuTable[];
extern const MenuTableEntry sessionMenuTable[];
extern const MenuTableEntry toolsMenuTable[];
extern const MenuTableEntry settingsMenuTable[];
extern const MenuTableEntry helpMenuTable[];

/** The five menus' tables in menu order: "Connect", "Session", "Tools",
    "Settings", "Help". */
extern const MenuTableEntry* const menuTables[5];

extern const DefaultKeyEntry defaultKeyTable[];
} // namespace CommandTables
