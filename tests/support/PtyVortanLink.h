#pragma once

#include "tests/support/VortanEmulator.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <memory>

/**
    An emulated unit behind a pseudo-terminal: the program opens the slave side
    by its path as it would a USB serial port (termios, the serial thread, the
    framing), and this link's thread serves the master side, feeding the
    emulator and writing its answers back as they fall due.

    When the emulator's port vanishes, the link closes both sides of the
    terminal, so the program's next write fails as on an unplugged adapter,
    and isPresent turns false for the port listing.

    Threads: the link's own thread touches the descriptors; the test thread
    starts and stops it and asks getSlavePath and isPresent.

    Only where the system has pseudo-terminals: a test that reaches the unit
    through one starts with SKIP_WITHOUT_PSEUDO_TERMINALS().
*/
class PtyVortanLink : private juce::Thread
{
public:
    explicit PtyVortanLink (std::shared_ptr<VortanEmulator> unit);
    ~PtyVortanLink() override;

    /** Empty where the system gives a program pseudo-terminals, else what it
        lacks, as the reason the test is skipped. */
    static const char* whatTheSystemLacks();

    const juce::String& getSlavePath() const noexcept { return slavePath; }
    bool isPresent() const { return ! closed.load(); }

private:
    static constexpr int pollMs = 1;
    static constexpr size_t readChunk = 4096;

    void run() override;
    bool writeAll (const std::vector<uint8_t>& bytes);
    void closeTerminal();

    std::shared_ptr<VortanEmulator> unit;
    int masterFd = -1;
    int slaveFd = -1;
    juce::String slavePath;
    std::atomic<bool> closed { false };
};

// For the first line of a test that reaches the unit through a pseudo-terminal.
#define SKIP_WITHOUT_PSEUDO_TERMINALS()                                           \
    if (const char* lacking = PtyVortanLink::whatTheSystemLacks(); *lacking != 0) \
    GTEST_SKIP() << lacking
