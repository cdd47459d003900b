// A folder that answers slowly, as a sleeping disk or a network share does,
// for a test of the real program: preloaded into it, this library holds every
// opening of a file under the folder TAVRIN_SLOW_FOLDER names for
// TAVRIN_SLOW_FOLDER_MS milliseconds, and notes the file's path as a line of
// the file TAVRIN_SLOW_FOLDER_LOG names. Folders themselves open at once, and
// any other path is left alone.

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
using OpenFunction = int (*) (const char*, int, ...);

int openForReal (const char* name, const char* path, int flags, mode_t mode)
{
    const auto real = reinterpret_cast<OpenFunction> (dlsym (RTLD_NEXT, name));
    if (real == nullptr)
    {
        errno = ENOSYS;
        return -1;
    }
    return real (path, flags, mode);
}

void note (const char* path)
{
    const char* log = getenv ("TAVRIN_SLOW_FOLDER_LOG");
    if (log == nullptr)
        return;
    const int file = openForReal ("open", log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    const auto written = write (file, path, strlen (path)) + write (file, "\n", 1);
    static_cast<void> (written);
    close (file);
}

void holdIfSlow (const char* path, int flags)
{
    const char* folder = getenv ("TAVRIN_SLOW_FOLDER");
    if (path == nullptr || folder == nullptr || (flags & O_DIRECTORY) != 0 || strncmp (path, folder, strlen (folder)) != 0)
        return;
    const char* hold = getenv ("TAVRIN_SLOW_FOLDER_MS");
    const long ms = hold != nullptr ? atol (hold) : 2000;
    timespec left { ms / 1000, (ms % 1000) * 1000000 };
    while (nanosleep (&left, &left) != 0 && errno == EINTR)
    {
    }
    note (path);
}

mode_t modeOf (int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t> (va_arg (arguments, int)) : 0;
}
} // namespace

extern "C" int open (const char* path, int flags, ...)
{
    va_list arguments;
    va_start (arguments, flags);
    const auto mode = modeOf (flags, arguments);
    va_end (arguments);
    holdIfSlow (path, flags);
    return openForReal ("open", path, flags, mode);
}

extern "C" int open64 (const char* path, int flags, ...)
{
    va_list arguments;
    va_start (arguments, flags);
    const auto mode = modeOf (flags, arguments);
    va_end (arguments);
    holdIfSlow (path, flags);
    return openForReal ("open64", path, flags, mode);
}
