# Sources of the IR search paths panel and the missing-IR search, relative to this folder.
set(folder_sources
    IRSearchDialog.cpp
    IRSearchPathDialog.cpp
    IRSearchThread.cpp
    SearchPathTools.cpp
)
