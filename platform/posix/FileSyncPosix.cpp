/*
 * Opens a file or folder read-only and has fsync push it to storage, reporting whether both steps
 * worked.
 */
#include "platform/FileSync.h"

#include <fcntl.h>
#include <unistd.h>

bool syncToStorage (const juce::File& fileOrFolder)
{
    const int descriptor = ::open (fileOrFolder.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    const bool synced = ::fsync (descriptor) == 0;
    ::close (descriptor);
    return synced;
}
