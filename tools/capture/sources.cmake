# Sources of IR capture, its run and saving, and the metadata editor, relative to this folder.
set(folder_sources
    CabSlotChooser.cpp
    CaptureTools.cpp
    IRCaptureDialog.cpp
    IRCaptureDialogRun.cpp
    IRMetaDataDlg.cpp
    MetaCtrlRow.cpp
    NameGeneratorState.cpp
)
