#include "platform/FileSync.h"
#include "platform/windows/WindowsFiles.h"

bool syncToStorage (const juce::File& fileOrFolder)
{
    // A folder's handle needs the backup flag; flushing it puts its entries
    // on the device where the file system allows it.
    const ScopedHandle handle (::CreateFileW (toWidePath (fileOrFolder).c_str(),
                                              GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                              nullptr,
                                              OPEN_EXISTING,
                                              FILE_FLAG_BACKUP_SEMANTICS,
                                              nullptr));
    return handle.isValid() && ::FlushFileBuffers (handle.get()) != 0;
}
