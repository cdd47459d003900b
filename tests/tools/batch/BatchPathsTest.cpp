#include "BatchTestSupport.h"

#include "tools/batch/BatchPaths.h"
#include "tools/batch/IRPhaseInvertThread.h"

#include "ir/core/IrFile.h"

namespace
{
// A path below the file system's root ("/" here, a drive's root on Windows),
// "" for the root itself.
juce::File fromRoot (const juce::String& path)
{
    auto root = juce::File::getCurrentWorkingDirectory();
    while (root.getParentDirectory() != root)
        root = root.getParentDirectory();
    return path.isEmpty() ? root : root.getChildFile (path);
}
} // namespace

TEST (BatchPaths, OutputsMirrorTheSourceTreeByPathNotByText)
{
    struct Case
    {
        const char* source;
        const char* sourceFolder;
        const char* subFolder;
        const char* expected; // empty: skipped as outside the destination
    };
    const Case cases[] = {
        { "data/IRs/Vintage/A.wav", "data/IRs", "SYX", "out/SYX/Vintage/A.syx" },
        // The source folder's name again deeper down must not cut the path there.
        { "data/IRs/x/data/IRs/B.wav", "data/IRs", "SYX", "out/SYX/x/data/IRs/B.syx" },
        { "data/IRs/C.wav", "data/IRs", "", "out/C.syx" },
        { "data/IRs/deep/er/D.wav", "", "IR", "out/IR/data/IRs/deep/er/D.syx" },
        { "elsewhere/E.wav", "data/IRs", "SYX", "" },
    };

    for (const auto& c : cases)
    {
        const auto source = fromRoot (c.source);
        const auto output = BatchPaths::makeOutputFile (source, source.getFileNameWithoutExtension() + ".syx", fromRoot (c.sourceFolder), fromRoot ("out"), c.subFolder);
        EXPECT_EQ (output, *c.expected != 0 ? fromRoot (c.expected) : juce::File()) << c.source << " gives " << output.getFullPathName();
    }
}

TEST (BatchPaths, DeviceImagesGoUnderSyxOnlyForModelsThatTakeThem)
{
    for (const int model : { 3, 6, 7, 8, 16, 17 })
        EXPECT_EQ (BatchPaths::getDeviceSubFolder (model), "SYX") << model;
    for (const int model : { 0, 5, 9 })
        EXPECT_EQ (BatchPaths::getDeviceSubFolder (model), "IR") << model;
}

TEST (BatchPaths, FindsHiddenFilesFollowsLinksAndListsEachFileOnce)
{
    TAVRIN_SKIP_UNLESS_LINKS_CAN_BE_MADE();
    TestFolder folder;
    folder.file ("tree/sub").createDirectory();
    folder.file ("tree/sub/b.wav").create();
    folder.file ("tree/.hidden.wav").create();
    folder.file ("tree/note.txt").create();
    // A link back into the tree, and the tree reached through a linked folder.
    ASSERT_TRUE (folder.file ("tree/sub").createSymbolicLink (folder.file ("tree/again"), false));
    ASSERT_TRUE (folder.file ("tree").createSymbolicLink (folder.file ("linked"), false));

    const auto viaLink = *BatchPaths::findFiles (folder.file ("linked"), "*.wav");
    ASSERT_EQ (viaLink.size(), 2);
    EXPECT_EQ (viaLink[0].getFileName(), ".hidden.wav");
    EXPECT_EQ (viaLink[1].getFileName(), "b.wav");

    // The paths found through a linked source folder lie below it, so their
    // outputs are placed from it.
    const auto output = BatchPaths::makeOutputFile (viaLink[1], "b.syx", folder.file ("linked"), folder.file ("out"), "SYX");
    EXPECT_EQ (output, folder.file ("out/SYX").getChildFile (viaLink[1].getParentDirectory().getRelativePathFrom (folder.file ("linked"))).getChildFile ("b.syx"));
}

// IRs come from systems whose file names ignore case.
TEST (BatchPaths, FindsExtensionsInAnyCase)
{
    TestFolder folder;
    for (const auto* name : { "a.wav", "X.WAV", "sub/Y.SYX", "Z.IR", "b.Ir", "c.wave", "wav", "note.txt" })
    {
        folder.file (name).getParentDirectory().createDirectory();
        folder.file (name).create();
    }

    // The files' paths below the folder, "/" between names.
    const auto names = [&] (const char* pattern)
    {
        juce::StringArray found;
        const auto files = *BatchPaths::findFiles (folder.getFolder(), pattern);
        for (const auto& file : files)
            found.add (file.getRelativePathFrom (folder.getFolder()).replace (juce::File::getSeparatorString(), "/"));
        found.sort (true);
        return found.joinIntoString (" ");
    };
    EXPECT_EQ (names ("*.wav"), "a.wav X.WAV");
    EXPECT_EQ (names ("*.syx;*.ir"), "b.Ir sub/Y.SYX Z.IR");
}

// A run's search leaves out where a run writes: the destination inside the
// source, or the tool's sub-folders of a destination that is the source.
TEST (BatchPaths, TheSearchLeavesOutTheOutputFoldersInsideTheSource)
{
    const auto source = fromRoot ("irs"), inside = fromRoot ("irs/out");
    const juce::StringArray subFolders { "SYX", "IR" };
    EXPECT_EQ (BatchPaths::getOutputFoldersInSource (source, inside, subFolders), juce::Array<juce::File> ({ inside }));
    EXPECT_EQ (BatchPaths::getOutputFoldersInSource (source, source, subFolders), juce::Array<juce::File> ({ fromRoot ("irs/SYX"), fromRoot ("irs/IR") }));
    EXPECT_TRUE (BatchPaths::getOutputFoldersInSource (source, source, {}).isEmpty()) << "a tool that rewrites in place reads its own files";
    EXPECT_TRUE (BatchPaths::getOutputFoldersInSource (source, fromRoot ("out"), subFolders).isEmpty());
}

// Either folder may be named through a link: a destination that really lies
// inside the source is never searched, so each run finds the same files and
// no output is written below an earlier run's.
TEST (BatchPaths, ADestinationInsideTheSourceIsLeftOutWhicheverFolderALinkNames)
{
    TAVRIN_SKIP_UNLESS_LINKS_CAN_BE_MADE();
    struct Case
    {
        const char* what;
        const char* source;
        const char* dest;
    };
    const Case cases[] = {
        { "the source through a link", "home/IRs", "data/IRs/inverted" },
        { "the destination through a link", "data/IRs", "home/IRs/inverted" },
        { "a destination below a folder still to be made", "home/IRs", "data/IRs/new/inverted" },
    };
    constexpr int numFiles = 5;
    const std::vector<float> samples (irFileSampleCount, 0.25f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder folder;
        for (int i = 0; i < numFiles; ++i)
            folder.writeBytes ("data/IRs/cab" + juce::String (i) + ".ir", makeIrFileImage ("cab", samples.data(), false));
        folder.file ("home").createDirectory();
        ASSERT_TRUE (folder.file ("data/IRs").createSymbolicLink (folder.file ("home/IRs"), false));

        auto job = makeJob (folder, "*.ir");
        job.sourceFolder = folder.file (c.source);
        job.destFolder = folder.file (c.dest);
        for (int run = 0; run < 3; ++run)
        {
            RecordingReport report;
            IRPhaseInvertThread worker (job, report);
            runToEnd (worker);
            EXPECT_EQ (report.outcome.filesFound, numFiles) << "run " << run;
            EXPECT_EQ (report.endedCount, numFiles) << "run " << run;
        }
        EXPECT_FALSE (folder.file (c.dest).getChildFile ("inverted").exists());
        EXPECT_EQ (folder.file (c.dest).getNumberOfChildFiles (juce::File::findFilesAndDirectories), numFiles);
    }

    // A tool that writes into sub-folders of a destination that is the
    // source leaves them out, also when a link names the source.
    TestFolder folder;
    folder.file ("data/IRs").createDirectory();
    ASSERT_TRUE (folder.file ("data/IRs").createSymbolicLink (folder.file ("IRs"), false));
    EXPECT_EQ (BatchPaths::getOutputFoldersInSource (folder.file ("data/IRs"), folder.file ("IRs"), { "SYX" }), juce::Array<juce::File> ({ folder.file ("IRs/SYX") }));
}
