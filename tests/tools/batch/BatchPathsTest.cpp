#include "BatchTestSupport.h"

#include "tools/batch/BatchPaths.h"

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
        { "/data/IRs/Vintage/A.wav", "/data/IRs", "SYX", "/out/SYX/Vintage/A.syx" },
        // The source folder's name again deeper down must not cut the path there.
        { "/data/IRs/x/data/IRs/B.wav", "/data/IRs", "SYX", "/out/SYX/x/data/IRs/B.syx" },
        { "/data/IRs/C.wav", "/data/IRs", "", "/out/C.syx" },
        { "/data/IRs/deep/er/D.wav", "/", "IR", "/out/IR/data/IRs/deep/er/D.syx" },
        { "/elsewhere/E.wav", "/data/IRs", "SYX", "" },
    };

    for (const auto& c : cases)
    {
        const juce::File source (c.source);
        const auto output = BatchPaths::makeOutputFile (source, source.getFileNameWithoutExtension() + ".syx", juce::File (c.sourceFolder), juce::File ("/out"), c.subFolder);
        EXPECT_EQ (output.getFullPathName(), juce::String (c.expected)) << c.source;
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

    const auto names = [&] (const char* pattern)
    {
        juce::StringArray found;
        const auto files = *BatchPaths::findFiles (folder.getFolder(), pattern);
        for (const auto& file : files)
            found.add (file.getRelativePathFrom (folder.getFolder()));
        return found;
    };
    EXPECT_EQ (names ("*.wav"), juce::StringArray ({ "X.WAV", "a.wav" }));
    EXPECT_EQ (names ("*.syx;*.ir"), juce::StringArray ({ "Z.IR", "b.Ir", "sub/Y.SYX" }));
}

// A run's search leaves out where a run writes: the destination inside the
// source, or the tool's sub-folders of a destination that is the source.
TEST (BatchPaths, TheSearchLeavesOutTheOutputFoldersInsideTheSource)
{
    const juce::File source ("/irs"), inside ("/irs/out");
    const juce::StringArray subFolders { "SYX", "IR" };
    EXPECT_EQ (BatchPaths::getOutputFoldersInSource (source, inside, subFolders), juce::Array<juce::File> ({ inside }));
    EXPECT_EQ (BatchPaths::getOutputFoldersInSource (source, source, subFolders), juce::Array<juce::File> ({ juce::File ("/irs/SYX"), juce::File ("/irs/IR") }));
    EXPECT_TRUE (BatchPaths::getOutputFoldersInSource (source, source, {}).isEmpty()) << "a tool that rewrites in place reads its own files";
    EXPECT_TRUE (BatchPaths::getOutputFoldersInSource (source, juce::File ("/out"), subFolders).isEmpty());
}
