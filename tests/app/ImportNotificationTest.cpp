// The import notice's texts, from records as the IR loader leaves them.

#include "app/boxes/ImportNotification.h"
#include "app/mixer/ImportBoxes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <optional>

namespace
{
// What one file's load came to, in the few fields the notice's text depends on.
struct LoadOutcome
{
    const char* path;
    bool ok;
    IRErrorCode code;
    bool stereo;
};

// Builds one record per outcome, in the order given. The name is the file name without its
// extension, so "/irs/wide.wav" becomes "wide", and an empty path leaves it empty. The caller owns
// the records.
std::vector<std::unique_ptr<IRRecord>> makeRecords (std::initializer_list<LoadOutcome> outcomes)
{
    std::vector<std::unique_ptr<IRRecord>> records;
    for (const auto& outcome : outcomes)
    {
        auto record = std::make_unique<IRRecord>();
        record->path = outcome.path;
        record->name = juce::File (outcome.path).getFileNameWithoutExtension();
        record->ok = outcome.ok;
        record->errorCode = outcome.code;
        record->isStereo = outcome.stereo;
        records.push_back (std::move (record));
    }
    return records;
}

// The loader's interface takes plain pointers, so this lends them without giving up ownership: the
// vector must outlive every use of the result.
juce::Array<IRRecord*> pointers (const std::vector<std::unique_ptr<IRRecord>>& records)
{
    juce::Array<IRRecord*> result;
    for (auto& record : records)
        result.add (record.get());
    return result;
}

const juce::String importedStereo = "The following stereo IRs have been selected. Use the options below to choose which channel to import for each IR.";
// The footnote to the asterisk in the .syx error text. It begins with a newline, which leaves a
// blank line after the list of failures.
const juce::String lumaspanNote = "\n*To include an Lumaspan IR in your mix, please use the .ir file created at the time of Lumaspan capture or conversion.";
} // namespace

TEST (ImportNotice, ErrorTextsCoverEveryCodeAndAnUnknownOne)
{
    EXPECT_EQ (getImportErrorText (IRErrorCode::noSuchFile), "File could not be located.");
    EXPECT_EQ (getImportErrorText (IRErrorCode::unknownExtension), "File type not supported.");
    EXPECT_EQ (getImportErrorText (IRErrorCode::unreadableIrFile), "File is not a valid IR file.");
    EXPECT_EQ (getImportErrorText (IRErrorCode::lumaspanSyx), "Lumaspan .syx is not supported.*");
    EXPECT_EQ (getImportErrorText (IRErrorCode::notIrSyx), "File contains invalid data.");
    EXPECT_EQ (getImportErrorText (IRErrorCode::channelCount), "File contains an unsupported number of channels.");
    EXPECT_EQ (getImportErrorText (IRErrorCode::unreadableWav), "File data cannot be read.");
    // A failed record that carries no code still gets a text, the same one as a code outside the
    // known values.
    EXPECT_EQ (getImportErrorText (IRErrorCode::none), "Unknown error.");
    EXPECT_EQ (getImportErrorText (static_cast<IRErrorCode> (9)), "Unknown error.");
}

TEST (ImportNotice, MessageByRecords)
{
    using K = ImportNotification::Kind;
    // Each case gives the records, the kind of notice and the exact message, blank lines included.
    // Every failure's line ends in a newline. When a stereo part follows, three more come after
    // it, hence the four in a row; the left-out note is set off by two. The .syx footnote appears
    // once, though two files call for it. A failure without a path adds nothing, so its message
    // stays empty like that of good mono files.
    const struct
    {
        const char* what;
        std::vector<std::unique_ptr<IRRecord>> records;
        K kind;
        juce::String message;
        // How many stereo files the notice lists for a channel choice; their names are not
        // compared.
        int stereoLines;
        // Empty unless a case names it, so the earlier cases describe loads that left nothing out.
        juce::String leftOut = {};
    } cases[] = {
        { "good mono files only", makeRecords ({ { "/irs/a.wav", true, IRErrorCode::none, false }, { "/irs/b.syx", true, IRErrorCode::none, false } }), K::import, {}, 0 },
        { "one stereo WAV", makeRecords ({ { "/irs/wide.wav", true, IRErrorCode::none, true } }), K::import, importedStereo, 1 },
        { "two Lumaspan dumps and a good file",
          makeRecords ({ { "/irs/l1.syx", false, IRErrorCode::lumaspanSyx, false }, { "/irs/ok.wav", true, IRErrorCode::none, false }, { "/irs/l2.syx", false, IRErrorCode::lumaspanSyx, false } }),
          K::import,
          "The following file(s) could not be imported.\n\nl1.syx: Lumaspan .syx is not supported.*\nl2.syx: Lumaspan .syx is not supported.*\n" + lumaspanNote,
          0 },
        { "a failure and a stereo file",
          makeRecords ({ { "/irs/six.wav", false, IRErrorCode::channelCount, false }, { "/irs/wide.wav", true, IRErrorCode::none, true } }),
          K::import,
          "The following file(s) could not be imported.\n\nsix.wav: File contains an unsupported number of channels.\n\n\n\n" + importedStereo,
          1 },
        { "a failure without a path", makeRecords ({ { "", false, IRErrorCode::noSuchFile, false } }), K::import, {}, 0 },
        { "an audition of a stereo file", makeRecords ({ { "/irs/wide.wav", true, IRErrorCode::none, true } }), K::audition, "A stereo IR has been selected. Use the option below to choose which channel to audition.", 1 },
        { "an audition that failed", makeRecords ({ { "/irs/x.txt", false, IRErrorCode::unknownExtension, false } }), K::audition, "The following file(s) could not be auditioned.\n\nx.txt: File type not supported.\n", 0 },
        // What a load left out comes first, in the same box as the rest.
        { "files left out, the rest good", makeRecords ({ { "/irs/a.wav", true, IRErrorCode::none, false } }), K::import, "2 left out.", 0, "2 left out." },
        { "files left out, a failure and a stereo file",
          makeRecords ({ { "/irs/six.wav", false, IRErrorCode::channelCount, false }, { "/irs/wide.wav", true, IRErrorCode::none, true } }),
          K::import,
          "2 left out.\n\nThe following file(s) could not be imported.\n\nsix.wav: File contains an unsupported number of channels.\n\n\n\n" + importedStereo,
          1,
          "2 left out." },
        { "files left out and a stereo file", makeRecords ({ { "/irs/wide.wav", true, IRErrorCode::none, true } }), K::import, "2 left out.\n\n" + importedStereo, 1, "2 left out." },
    };

    for (const auto& c : cases)
    {
        // The pointers are made afresh for each case from records that live in the table, so they
        // stay valid through the checks below.
        const auto notice = ImportNotification::describe (pointers (c.records), c.kind, c.leftOut);
        EXPECT_EQ (notice.message, c.message) << c.what;
        EXPECT_EQ (notice.stereoNames.size(), c.stereoLines) << c.what;
        // A notice is worth showing exactly when it has a message. The good mono files and the
        // failure without a path are the cases where it must stay away.
        EXPECT_EQ (notice.isWorthShowing(), c.message.isNotEmpty()) << c.what;
    }

    // The title follows from the kind alone, so no records are needed.
    EXPECT_EQ (ImportNotification (K::audition).getTitle(), "Audition Notification");
    EXPECT_EQ (ImportNotification (K::import).getTitle(), "Import Notification");
}

TEST (ImportNotice, LocateQuestionIsAskedOnlyForMissingFiles)
{
    // Each record misses one of the two conditions: the first has a path but failed for another
    // reason, the second has the right code but no path to name in the question.
    const auto records = makeRecords ({ { "/irs/gone.wav", false, IRErrorCode::notIrSyx, false }, { "", false, IRErrorCode::noSuchFile, false } });
    // Being optional, it tells an answer of false apart from no answer at all.
    std::optional<bool> answer;
    ImportNotification (ImportNotification::Kind::import).askLocateManually (pointers (records), [&answer] (bool locate)
                                                                             { answer = locate; });
    // No messages have run since the call, so with nothing to ask the answer has to come before
    // askLocateManually returns.
    ASSERT_TRUE (answer.has_value()) << "nothing to ask, yet no answer";
    EXPECT_FALSE (*answer);
}

// The question does not hold the caller: its answer comes once the user has
// pressed a button, OK to look for the files and Cancel not to.
TEST (ImportNotice, LocateQuestionAnswersWhenTheBoxCloses)
{
    const auto records = makeRecords ({ { "/irs/gone.wav", false, IRErrorCode::noSuchFile, false } });
    // Three newlines part the heading from the first file name, and the question's text follows
    // the last name directly.
    const auto question = "The following file(s) could not be located.\n\n\ngone.wav" + juce::String (ImportNotification::locateQuestion);
    for (const juce::String button : { "OK", "Cancel" })
    {
        BoxAnswerer boxes;
        // Set up before the question is asked, so the button is already decided when the box
        // appears.
        boxes.answer (question, button);
        // The box may answer after the test has moved on.
        auto answer = std::make_shared<std::optional<bool>>();
        // The callback holds its own share of the answer, so a late call still writes to live
        // memory even if an assertion has ended the test.
        ImportNotification (ImportNotification::Kind::import).askLocateManually (pointers (records), [answer] (bool locate)
                                                                                 { *answer = locate; });
        // Checked before any messages run: the call only opens the box and must return without an
        // answer.
        EXPECT_FALSE (answer->has_value()) << "answered before the box was";
        ASSERT_TRUE (runMessagesUntil ([&answer]
                                       { return answer->has_value(); },
                                       5000))
            << button;
        // Makes sure the answer came from a box with this exact text and not from a path that
        // skipped the question.
        EXPECT_TRUE (boxes.sawText (question));
        // The first star reaches the shared optional, the second its value.
        EXPECT_EQ (**answer, button == "OK") << button;
    }
}

// A long load's box: one box however often the count moves, Escape in it
// cancels the load, and the load closes it when it ends.
TEST (ImportProgressBox, EscapeCancelsTheLoadAndTheLoadClosesIt)
{
    for (const bool escape : { true, false })
    {
        ImportBoxes boxes;
        // Both showProgress calls hand over a callback that adds to this one counter, so it would
        // show 2 if one Escape ran both.
        int cancels = 0;
        boxes.showProgress (0, 14, [&cancels]
                            { ++cancels; });
        auto* box = waitForAlert();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), ImportBoxes::progressTitle);
        boxes.showProgress (8, 14, [&cancels]
                            { ++cancels; });
        // A second box would have become the current modal component in place of the first, so
        // finding the first one here shows that it was reused.
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), box) << "a second box";
        EXPECT_NE (findChildComponent<juce::ProgressBar> (*box), nullptr);
        // Turns null when the box is deleted, so the wait below asks for the box to be gone and
        // not merely hidden.
        const juce::Component::SafePointer<juce::Component> shown (box);

        // Called through the base class, where keyPressed is public; being virtual, it still
        // reaches the box's own handler.
        if (escape)
            EXPECT_TRUE (static_cast<juce::Component*> (box)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        else
            boxes.hideProgress();
        ASSERT_TRUE (runMessagesUntil ([&shown]
                                       { return shown == nullptr; },
                                       3000));
        // Escape cancels exactly once. A load that ends by itself closes the box without
        // cancelling anything.
        EXPECT_EQ (cancels, escape ? 1 : 0);
    }
    // The message counts the files in the load, with the singular for one.
    EXPECT_EQ (ImportBoxes::progressMessage (14), "Reading 14 files.");
    EXPECT_EQ (ImportBoxes::progressMessage (1), "Reading 1 file.");
}
