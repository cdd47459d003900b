#include "platform/SettingsFolder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

juce::File getUserSettingsFolder()
{
    // The roaming application-data folder (%APPDATA%), as the shell knows it:
    // the variable itself may have been changed for the process.
    wchar_t* path = nullptr;
    juce::File folder;

    if (::SHGetKnownFolderPath (FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = juce::File (juce::String (path));

    ::CoTaskMemFree (path);
    return folder;
}
