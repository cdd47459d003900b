#pragma once

#include "BatchTestSupport.h"

#include "platform/ReplacementFile.h"

#include <filesystem>
#include <memory>
#include <vector>

// The kinds of file a user's folder may hold, placed as a test meets them,
// and what differs by system in placing them and in what a writer must leave
// of who may use them.
namespace userfilekinds
{
enum class Kind
{
    regular,
    link,
    chain,
    linkToNull,
    fifo,
    sparse4GB,
    readOnly,
    inReadOnlyFolder,
    name250Bytes,
    cjkName,
    leftOverTemporary,
};

struct KindRow
{
    Kind kind;
    const char* what;
};

using Kinds = std::vector<KindRow>;

// The kinds every system's folders hold.
inline const Kinds commonKinds {
    { Kind::regular, "a regular file" },
    { Kind::sparse4GB, "a 4 GB sparse file" },
    { Kind::readOnly, "a read-only file" },
    { Kind::name250Bytes, "a 250-byte name" },
    { Kind::cjkName, "a CJK name" },
    { Kind::leftOverTemporary, "a left-over temporary" },
};

// Links, where links can be made.
inline const Kinds linkKinds {
    { Kind::link, "a link" },
    { Kind::chain, "a chain of links" },
};

// One kind of file under root, named base + extension where the kind leaves
// the name to the caller. What the user names, and where its content lives.
struct Placed
{
    juce::File named, holder;
    // A temporary as the writer makes and names it, holding a whole IR: as
    // long as it lives, a crash's left-over. The walks must pass it by
    // whatever name the writer gives its temporaries.
    std::shared_ptr<ReplacementFile> temporary = {};
};

// What differs by system (posix/UserFileKindsPosix.cpp,
// windows/UserFileKindsWindows.cpp):
// the kinds only this system's folders hold (the POSIX build's FIFO, link to
// a device and file in a read-only folder), and their placing;
extern const Kinds systemKinds;
Placed placeSystemKind (Kind kind, const juce::File& root, const juce::String& base, const juce::String& extension, const juce::MemoryBlock& content);
// who may use a placed file, set as the kind says (read-only for readOnly;
// the POSIX build gives each kind bits of its own, so that bits kept and a
// new file's bits tell apart), and as the system keeps it;
void markAsPlaced (Kind kind, const juce::File& holder);
unsigned modeOf (const juce::File& file);
// that a writer left the holder of the kind as it must: the mode found, or a
// new file's where the kind was no file to keep;
void expectModeAfterWrite (Kind kind, unsigned modeBefore, const juce::File& holder);
// and lets the test folder be removed again.
void unlock (const juce::File& root);

// The file holding content, made or cut to it.
inline void put (const juce::File& file, const juce::MemoryBlock& content)
{
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    if (content.getSize() > 0)
        out.write (content.getData(), content.getSize());
}

inline Placed place (Kind kind, const juce::File& root, const juce::String& base, const juce::String& extension, const juce::MemoryBlock& content)
{
    namespace fs = std::filesystem;
    root.createDirectory();
    auto named = root.getChildFile (base + extension);
    const auto at = [] (const juce::File& f)
    { return f.getFullPathName().toStdString(); };
    switch (kind)
    {
        case Kind::link:
        case Kind::chain:
        {
            const auto real = root.getChildFile ("lib/" + base + extension);
            put (real, content);
            markAsPlaced (kind, real);
            if (kind == Kind::chain)
            {
                fs::create_symlink (at (real), at (root.getChildFile ("middle")));
                fs::create_symlink ("middle", at (named));
            }
            else
                fs::create_symlink ("lib/" + (base + extension).toStdString(), at (named));
            return { named, real };
        }
        case Kind::sparse4GB:
        {
            juce::FileOutputStream out (named);
            out.setPosition ((juce::int64) 4 << 30);
            out.truncate();
            break;
        }
        case Kind::name250Bytes:
            named = root.getChildFile (juce::String::repeatedString ("a", 250 - (int) extension.getNumBytesAsUTF8()) + extension);
            put (named, content);
            break;
        case Kind::cjkName:
            named = root.getChildFile (juce::String::repeatedString (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 81) + extension);
            put (named, content);
            break;
        case Kind::leftOverTemporary:
        {
            auto temporary = std::make_shared<ReplacementFile> (root);
            temporary->write (content.getData(), content.getSize());
            put (named, content);
            markAsPlaced (kind, named);
            return { named, named, temporary };
        }
        case Kind::regular:
        case Kind::readOnly:
            put (named, content);
            break;
        case Kind::linkToNull:
        case Kind::fifo:
        case Kind::inReadOnlyFolder:
            return placeSystemKind (kind, root, base, extension, content);
    }
    markAsPlaced (kind, named);
    return { named, named };
}
} // namespace userfilekinds
