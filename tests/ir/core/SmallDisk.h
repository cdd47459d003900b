#pragma once

#include <juce_core/juce_core.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

// A real file system of its own, small enough to fill: a tmpfs of the given
// size mounted on folder while alive. Mounting needs root (as CI runs);
// isMounted() says whether it was made, and why not.
class SmallDisk
{
public:
    SmallDisk (const juce::File& mountPoint, int kibibytes) : folder (mountPoint)
    {
        folder.createDirectory();
        const auto options = "size=" + juce::String (kibibytes) + "k,mode=0755";
        if (::mount ("tavrin-test", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, options.toRawUTF8()) == 0)
            mounted = true;
        else
            whyNot = std::strerror (errno);
    }

    ~SmallDisk()
    {
        if (mounted)
            ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    bool isMounted() const noexcept { return mounted; }
    const juce::String& getWhyNot() const noexcept { return whyNot; }

    juce::uint64 getFreeBytes() const
    {
        struct statvfs space
        {
        };
        ::statvfs (folder.getFullPathName().toRawUTF8(), &space);
        return (juce::uint64) space.f_bavail * space.f_frsize;
    }

    // Fills the disk with a file of its own until only leaveBytes (rounded
    // down to whole blocks) are free.
    bool fillLeaving (juce::uint64 leaveBytes) const
    {
        const auto free = getFreeBytes();
        if (free < leaveBytes)
            return false;
        juce::MemoryBlock filler ((size_t) (free - leaveBytes), true);
        return folder.getChildFile ("filler").replaceWithData (filler.getData(), filler.getSize()) && getFreeBytes() <= leaveBytes;
    }

private:
    juce::File folder;
    bool mounted = false;
    juce::String whyNot;
};

// A FAT file system of its own, which keeps no modes: an image made with
// mkfs.vfat, mounted on folder through fusefat while alive (both installed by
// scripts/deps.sh; mounting needs root and /dev/fuse). It refuses every
// chmod, as a FAT or exFAT stick the system mounts refuses a mode it cannot
// hold.
class FatDisk
{
public:
    explicit FatDisk (const juce::File& mountPoint) : folder (mountPoint), image (mountPoint.getSiblingFile (mountPoint.getFileName() + ".img"))
    {
        folder.createDirectory();
        if (! run ({ "mkfs.vfat", "-C", image.getFullPathName(), "2048" }) || ! run ({ "fusefat", "-o", "rw+", image.getFullPathName(), folder.getFullPathName() }))
            return;
        struct stat mounted
        {
        }, parent {};
        isMountedNow = ::stat (folder.getFullPathName().toRawUTF8(), &mounted) == 0
                       && ::stat (folder.getParentDirectory().getFullPathName().toRawUTF8(), &parent) == 0
                       && mounted.st_dev != parent.st_dev;
        if (! isMountedNow)
            whyNot = "fusefat did not mount the image";
    }

    ~FatDisk()
    {
        if (isMountedNow)
            ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
        image.deleteFile();
    }

    bool isMounted() const noexcept { return isMountedNow; }
    const juce::String& getWhyNot() const noexcept { return whyNot; }

private:
    // Runs a command to its end, its output to nowhere: fusefat leaves a
    // daemon behind that would hold a pipe open.
    bool run (const juce::StringArray& command)
    {
        juce::StringArray quoted;
        for (const auto& word : command)
            quoted.add (word.quoted ('\''));
        juce::ChildProcess process;
        if (! process.start (juce::StringArray { "sh", "-c", quoted.joinIntoString (" ") + " >/dev/null 2>&1" }, 0)
            || ! process.waitForProcessToFinish (10000) || process.getExitCode() != 0)
        {
            whyNot = command[0] + " is missing or failed";
            return false;
        }
        return true;
    }

    juce::File folder, image;
    bool isMountedNow = false;
    juce::String whyNot;
};
