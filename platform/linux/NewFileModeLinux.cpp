#include "platform/ReplacedFile.h"

#include <cstdlib>
#include <fstream>
#include <string>

unsigned getNewFilePermissionBits()
{
    // The umask can only be read by setting it, and a file made meanwhile on
    // another thread would then be made without it; the kernel shows it here too.
    constexpr unsigned readWriteForAll = 0666;
    constexpr unsigned usualUmask = 022;
    unsigned umask = usualUmask;

    std::ifstream status ("/proc/self/status");
    const std::string key = "Umask:";
    for (std::string line; std::getline (status, line);)
    {
        if (line.rfind (key, 0) == 0)
        {
            umask = (unsigned) std::strtoul (line.c_str() + key.size(), nullptr, 8);
            break;
        }
    }
    return readWriteForAll & ~umask;
}
