// The layout is written as one file per section and joined by the skin's
// build tool: the program must read exactly the sections' text, in order.

#include "resources/EmbeddedSkin.h"

#include <gtest/gtest.h>

namespace
{
// The section files are read from the source tree, so the test needs that tree at run time.
const juce::File layoutFolder = juce::File (TAVRIN_SOURCE_ROOT).getChildFile ("resources/skin/layout");

juce::Array<juce::File> sectionFiles()
{
    auto files = layoutFolder.findChildFiles (juce::File::findFiles, false, "*.xml");
    // findChildFiles promises no order, while the join and the first and last file below depend on
    // it.
    files.sort();
    return files;
}

// A name the archive lacks gives an empty block instead of a failure.
juce::MemoryBlock archiveEntry (const juce::String& name)
{
    juce::MemoryBlock data;
    auto archive = EmbeddedSkin::openArchive();
    if (auto* entry = archive->getEntry (name))
        if (std::unique_ptr<juce::InputStream> stream { archive->createStreamForEntry (*entry) })
            stream->readIntoMemoryBlock (data);
    return data;
}
} // namespace

TEST (SkinLayout, IsTheSectionFilesJoinedByteForByteInNameOrder)
{
    juce::MemoryBlock joined;
    for (auto& file : sectionFiles())
    {
        juce::MemoryBlock part;
        ASSERT_TRUE (file.loadFileAsData (part)) << file.getFileName();
        joined.append (part.getData(), part.getSize());
    }
    // Two empty blocks compare equal, so an empty folder together with a missing entry would
    // otherwise pass.
    ASSERT_GT (joined.getSize(), 0u);
    EXPECT_TRUE (archiveEntry ("_layout.xml") == joined);
}

TEST (SkinLayout, EachFileBetweenTheRootsHoldsOneWholeSection)
{
    auto files = sectionFiles();
    // The least there can be is a file that opens the root, one section and a file that closes the
    // root.
    ASSERT_GE (files.size(), 3);
    EXPECT_TRUE (files.getFirst().loadFileAsString().contains ("<SKIN "));
    EXPECT_EQ (files.getLast().loadFileAsString().trim(), "</SKIN>");

    for (int i = 1; i < files.size() - 1; ++i)
    {
        // A section split across two files leaves both halves unreadable alone.
        auto parsed = juce::parseXML ("<sections>" + files[i].loadFileAsString() + "</sections>");
        ASSERT_NE (parsed, nullptr) << files[i].getFileName();
        ASSERT_EQ (parsed->getNumChildElements(), 1) << files[i].getFileName();
        // The tag must end the file name, case included: a KNOB section fits 20_KNOB.xml but not
        // 20_Knob.xml.
        EXPECT_TRUE (files[i].getFileNameWithoutExtension().endsWith (parsed->getChildElement (0)->getTagName()))
            << files[i].getFileName();
    }
}

TEST (SkinLayout, CarriesTheReleaseNotesOfThisVersion)
{
    const auto notes = archiveEntry ("TavrinReleaseNotes.txt").toString();
    EXPECT_TRUE (notes.contains ("3.5.0"));
    // An absent entry reads as zero bytes, so this keeps the notes from being stored under the
    // plain name as well.
    EXPECT_EQ (archiveEntry ("ReleaseNotes.txt").getSize(), 0u);
}
