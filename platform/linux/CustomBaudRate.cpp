#include "platform/posix/CustomBaudRate.h"

// Linux sets any rate through the kernel's termios2 record, kept apart from
// the POSIX serial port's file: it cannot share a translation unit with the C
// library's termios.
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool setCustomBaudRate (int fd, unsigned long baudRate)
{
    termios2 options {};
    if (ioctl (fd, TCGETS2, &options) == -1)
        return false;

    options.c_cflag &= ~tcflag_t (CBAUD | (CBAUD << IBSHIFT));
    options.c_cflag |= tcflag_t (BOTHER | (BOTHER << IBSHIFT));
    options.c_ispeed = speed_t (baudRate);
    options.c_ospeed = speed_t (baudRate);
    return ioctl (fd, TCSETS2, &options) == 0;
}
