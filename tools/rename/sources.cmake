# Sources of the IR rename panel, relative to this folder.
set(folder_sources
    IRRenameDialog.cpp
    RenameTools.cpp
)
