#include "bench/RunFramework.h"

#include "device/link/MidiProcessing.h"

RunFramework& RunFramework::get()
{
    // A static that calls this while it is made is ended before it as the
    // process ends: the device tick's window goes before the device I/O object.
    static RunFramework run;
    return run;
}

RunFramework::RunFramework() : deviceIO (*MidiProcessing::getInstance()) {}

RunFramework::~RunFramework() { MidiProcessing::deleteInstance(); }
