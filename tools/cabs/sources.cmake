# Sources of the device's cab-name list, the cab picker and the cab easy setup, relative to this folder.
set(folder_sources
    ToolListSearch.cpp
    CabListContent.cpp
    CabPicker.cpp
    CabEasySetupDlg.cpp
    CabTools.cpp
)
