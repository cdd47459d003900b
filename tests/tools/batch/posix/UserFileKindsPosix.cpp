// The kinds of file only the POSIX build's folders hold, and the permission
// bits that decide who may use a file.
#include "../UserFileKinds.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace userfilekinds
{
namespace
{
    constexpr unsigned fileMode = 0640;
    constexpr unsigned linkedMode = 0600;

    // The bits the system gives a file made now: 0666 less the umask.
    unsigned newFileBits()
    {
        const auto mask = ::umask (022);
        ::umask (mask);
        return 0666u & ~(unsigned) mask;
    }

    void setMode (const juce::File& file, unsigned mode)
    {
        ::chmod (file.getFullPathName().toRawUTF8(), mode);
    }
} // namespace

const Kinds systemKinds {
    { Kind::linkToNull, "a link to /dev/null" },
    { Kind::fifo, "a FIFO" },
    { Kind::inReadOnlyFolder, "a file in a 0555 folder" },
};

Placed placeSystemKind (Kind kind, const juce::File& root, const juce::String& base, const juce::String& extension, const juce::MemoryBlock& content)
{
    const auto named = root.getChildFile (base + extension);
    switch (kind)
    {
        case Kind::linkToNull:
            std::filesystem::create_symlink ("/dev/null", named.getFullPathName().toStdString());
            return { named, named };
        case Kind::fifo:
            ::mkfifo (named.getFullPathName().toRawUTF8(), linkedMode);
            return { named, named };
        case Kind::inReadOnlyFolder:
        {
            const auto inFolder = root.getChildFile ("locked/" + base + extension);
            put (inFolder, content);
            markAsPlaced (kind, inFolder);
            setMode (inFolder.getParentDirectory(), 0555);
            return { inFolder, inFolder };
        }
        default:
            ADD_FAILURE() << "a kind every system has is placed by place()";
            return { named, named };
    }
}

void markAsPlaced (Kind kind, const juce::File& holder)
{
    setMode (holder, kind == Kind::readOnly ? 0444u : kind == Kind::link || kind == Kind::chain ? linkedMode
                                                  : kind == Kind::sparse4GB                     ? newFileBits()
                                                                                                : fileMode);
}

unsigned modeOf (const juce::File& file)
{
    struct stat info
    {
    };
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (unsigned) info.st_mode : 0;
}

// A read-only file keeps its mode; a link to a device and a FIFO become a
// file with a new file's bits; every other holder keeps its bits.
void expectModeAfterWrite (Kind kind, unsigned modeBefore, const juce::File& holder)
{
    const auto mode = modeOf (holder);
    if (kind == Kind::readOnly)
    {
        EXPECT_EQ (mode, modeBefore);
        return;
    }
    EXPECT_TRUE (S_ISREG (mode));
    const auto becameAFile = kind == Kind::linkToNull || kind == Kind::fifo;
    EXPECT_EQ (mode & 07777, becameAFile ? newFileBits() : modeBefore & 07777);
}

void unlock (const juce::File& root)
{
    if (root.getChildFile ("locked").isDirectory())
        setMode (root.getChildFile ("locked"), 0755);
}
} // namespace userfilekinds
