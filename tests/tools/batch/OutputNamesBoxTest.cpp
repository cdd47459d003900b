// In the tool's window, the outputs that took a name of their own.
#include "OutputNamesSupport.h"

#include "tests/app/BoxAnswerer.h"
#include "tests/tools/StandInToolHost.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tools/batch/BatchRunSummary.h"
#include "tools/batch/BatchToolDialogs.h"

using namespace outputnames;

// In the tool's window, the end box names each output that took a name of
// its own and where its name went: one a name this run wrote first, or one
// of a file already in the destination, after the question about it (a box
// with the three answers, asked once) was answered Keep both, which leaves
// the user's file.
TEST (BatchOutputNames, TheEndBoxNamesEachRenamedOutput)
{
    const auto userBytes = juce::MemoryBlock ("the user's own IR", 17);
    struct Case
    {
        const char* what;
        std::vector<Source> sources;
        bool userFileThere; // dest/cab A.ir
        std::unique_ptr<BatchToolDialog> (*make) (StandInToolHost&);
        const char* renamedSource;
        const char* renamedOutput; // below the destination
        const char* reason;
        std::vector<const char*> outputs; // below the destination
    };
    const Case cases[] = {
        { "a name this run wrote", { { "cab.WAV", Source::monoWav }, { "cab.wav", Source::monoWav } }, false, [] (StandInToolHost& host) -> std::unique_ptr<BatchToolDialog>
          {
              auto dialog = std::make_unique<Wav2SyxDialog> (host.basics());
              dialog->setOutputFormat (OutputFormat::standard);
              return dialog;
          },
          "cab.wav",
          "SYX/cab_2.syx",
          "since this run wrote cab.syx from SOURCE/cab.WAV",
          { "SYX/cab.syx", "SYX/cab_2.syx" } },
        { "a file already in the destination, kept", { { "cab A.ir", Source::ir }, { "cab B.ir", Source::ir } }, true, [] (StandInToolHost& host) -> std::unique_ptr<BatchToolDialog>
          { return std::make_unique<IRPhaseInvertDialog> (host.basics()); },
          "cab A.ir",
          "cab A_2.ir",
          "since cab A.ir was already in the destination",
          { "cab A_2.ir", "cab B.ir" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestFolder folder;
        folder.file ("source").createDirectory();
        folder.file ("dest").createDirectory();
        for (const auto& source : c.sources)
            writeSource (folder, source);
        if (c.userFileThere)
            folder.writeBytes ("dest/cab A.ir", userBytes);

        StandInToolHost host;
        auto dialog = c.make (host);
        BoxAnswerer boxes;
        boxes.answer (BatchRunSummary::describeExistingFiles (1), "Keep both");
        dialog->setSourceFolder (folder.file ("source"));
        dialog->setDestFolder (folder.file ("dest"));
        dialog->startConversion();

        const auto reason = juce::String (c.reason).replace ("SOURCE", folder.file ("source").getFullPathName());
        EXPECT_TRUE (boxes.waitForText ("These outputs would have replaced other files, so they were given names of their own:\n\n"
                                            + folder.file ("source").getChildFile (c.renamedSource).getFullPathName() + ": written as " + folder.file ("dest").getChildFile (c.renamedOutput).getFullPathName()
                                            + ", " + reason + ".",
                                        10000));
        const auto& shown = boxes.getBoxes();
        ASSERT_EQ (shown.size(), c.userFileThere ? 2u : 1u);
        if (c.userFileThere)
        {
            EXPECT_EQ (shown[0].title, BatchRunSummary::existingFilesTitle);
            EXPECT_EQ (shown[0].text, "1 file in the destination already exists.\n\nReplace writes over it; Keep both gives each new file a copy number (cab_2.syx).");
            EXPECT_EQ (loadBytes (folder.file ("dest/cab A.ir")), userBytes);
        }
        EXPECT_EQ (shown.back().title, "Outputs renamed");
        for (auto* output : c.outputs)
            EXPECT_TRUE (folder.file ("dest").getChildFile (output).existsAsFile()) << output;
        BoxAnswerer::closeAll();
    }
}
