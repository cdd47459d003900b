// Windows' folders hold no kind of file of their own here; its read-only
// attribute decides who may write a file.
#include "../UserFileKinds.h"

#include <windows.h>

namespace userfilekinds
{
const Kinds systemKinds {};

Placed placeSystemKind (Kind, const juce::File& root, const juce::String& base, const juce::String& extension, const juce::MemoryBlock&)
{
    ADD_FAILURE() << "a kind every system has is placed by place()";
    const auto named = root.getChildFile (base + extension);
    return { named, named };
}

void markAsPlaced (Kind kind, const juce::File& holder)
{
    if (kind == Kind::readOnly)
    {
        EXPECT_TRUE (holder.setReadOnly (true));
    }
}

unsigned modeOf (const juce::File& file)
{
    return (unsigned) ::GetFileAttributesW (file.getFullPathName().toWideCharPointer());
}

// A regular file, read-only only if it was, with the attributes it had: a
// file written in place of another keeps the other's.
void expectModeAfterWrite (Kind kind, unsigned modeBefore, const juce::File& holder)
{
    const auto attributes = modeOf (holder);
    ASSERT_NE (attributes, (unsigned) INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT), 0u);
    EXPECT_EQ (attributes & FILE_ATTRIBUTE_READONLY, kind == Kind::readOnly ? (unsigned) FILE_ATTRIBUTE_READONLY : 0u);
    EXPECT_EQ (attributes, modeBefore);
}

// A read-only file is not removed with its folder.
void unlock (const juce::File& root)
{
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFiles))
        entry.getFile().setReadOnly (false);
}
} // namespace userfilekinds
