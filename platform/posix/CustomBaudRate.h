#pragma once

// Sets a rate that has no terminal speed constant; false when the driver
// refuses it. Each system that uses the POSIX serial port supplies it.
bool setCustomBaudRate (int fd, unsigned long baudRate);
