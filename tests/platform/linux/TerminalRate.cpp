// Apart from the tests that use it: the kernel's termios2 record cannot share
// a translation unit with the C library's termios.
#include <asm/termbits.h>
#include <sys/ioctl.h>

// The output rate in bits per second that the terminal is set to, 0 when unknown.
unsigned long terminalOutputRate (int fd)
{
    termios2 settings {};
    return ioctl (fd, TCGETS2, &settings) == 0 ? settings.c_ospeed : 0;
}
