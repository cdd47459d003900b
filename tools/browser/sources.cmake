# Sources of the IR browser and its scan thread, relative to this folder.
set(folder_sources
    BrowseDialogThread.cpp
    BrowseDialog.cpp
    AuditionBlockMaker.cpp
    BrowserTools.cpp
)
