#pragma once

#include <csignal>
#include <sys/resource.h>

// While alive, no file of this process may grow past limitBytes: a write
// beyond it fails part-way (EFBIG) as on a full disk, for root too.
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t limitBytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = limitBytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit saved {};
    void (*previousHandler) (int) = SIG_DFL;
};
