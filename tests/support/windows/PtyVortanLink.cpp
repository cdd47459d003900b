#include "tests/support/PtyVortanLink.h"

#include <stdexcept>

// Windows has no pseudo-terminal: the cases that reach the unit through one
// skip, and those that reach it in memory run as on Linux.
const char* PtyVortanLink::whatTheSystemLacks()
{
    return "Windows has no pseudo-terminal, the serial port through which this case reaches the emulated unit";
}

PtyVortanLink::PtyVortanLink (std::shared_ptr<VortanEmulator> unitToUse)
    : juce::Thread ("VortanEmulator"), unit (std::move (unitToUse))
{
    throw std::logic_error (whatTheSystemLacks());
}

PtyVortanLink::~PtyVortanLink() = default;

void PtyVortanLink::run()
{
}
