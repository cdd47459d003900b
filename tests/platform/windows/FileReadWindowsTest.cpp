#include "platform/FileRead.h"
#include "tests/platform/windows/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace
{
// A pipe of this process, listening without waiting, so it shows whether a
// client ever connected.
struct ListeningPipe
{
    ListeningPipe()
        : name ("\\\\.\\pipe\\tavrin-read-test-" + juce::Uuid().toString()),
          handle (::CreateNamedPipeW (name.toWideCharPointer(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr))
    {
    }

    ~ListeningPipe() { ::CloseHandle (handle); }

    bool sawAClient() const
    {
        return ::ConnectNamedPipe (handle, nullptr) == 0 && ::GetLastError() == ERROR_PIPE_CONNECTED;
    }

    juce::String name;
    HANDLE handle;
};
} // namespace

// Windows' devices answer to their names in every folder and with any
// extension: none is opened, so the console, a port or the null device never
// blocks a read nor passes for an empty file; a folder is no file either.
TEST (FileReadWindows, RefusesDevicesAndFolders)
{
    Folder temp;
    const juce::File refused[] = {
        juce::File ("C:\\CON"),
        juce::File ("C:\\NUL"),
        temp.folder.getChildFile ("NUL"),
        temp.folder.getChildFile ("com1.syx"),
        temp.folder.getChildFile ("Con.wav"),
        juce::File ("\\\\.\\NUL"),
        juce::File ("\\\\.\\COM1"),
        temp.folder,
    };

    for (const auto& file : refused)
    {
        juce::MemoryBlock read ("stale", 5);
        EXPECT_FALSE (isRegularFile (file)) << file.getFullPathName();
        EXPECT_FALSE (readRegularFile (file, 1000, read)) << file.getFullPathName();
        EXPECT_EQ (read.getSize(), 0u) << file.getFullPathName();
        EXPECT_FALSE (readRegularFileStart (file, 10, read)) << file.getFullPathName();
    }
}

// A named pipe under a file's name is refused before it is opened: its
// server never sees a client, and the read returns at once.
TEST (FileReadWindows, RefusesANamedPipeWithoutConnecting)
{
    ListeningPipe pipe;
    ASSERT_NE (pipe.handle, INVALID_HANDLE_VALUE);

    juce::MemoryBlock read;
    EXPECT_FALSE (readRegularFile (juce::File (pipe.name), 1000, read));
    EXPECT_FALSE (readRegularFileStart (juce::File (pipe.name), 10, read));
    EXPECT_FALSE (pipe.sawAClient());
}

// A regular file is read whole up to the cap, and refused past it, whatever
// case its name is written in.
TEST (FileReadWindows, ReadsRegularFilesUpToTheCapWhateverTheCase)
{
    Folder temp;
    const auto file = temp.folder.getChildFile ("Cab One.wav");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));

    juce::MemoryBlock read;
    EXPECT_TRUE (readRegularFile (temp.folder.getChildFile ("CAB ONE.WAV"), 10, read));
    EXPECT_EQ (read.toString(), "0123456789");
    EXPECT_FALSE (readRegularFile (file, 9, read));
    EXPECT_EQ (read.getSize(), 0u);
    EXPECT_TRUE (readRegularFileStart (file, 4, read));
    EXPECT_EQ (read.toString(), "0123");
}
