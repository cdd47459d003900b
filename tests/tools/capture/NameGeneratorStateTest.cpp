/*
 * Checks the state that sits between the preferences, the name generator dialog and the names
 * given to a capture. The full path is loadNameDefaults, then collectGeneratedNames from the
 * dialog, then applyGeneratedNames, which returns nothing until names have been generated.
 * Applying adds the iteration letter to the ticked names and moves the letter on for the next use.
 * The first test sets the state by hand to try many names and ticks; the second takes the whole
 * path with a real dialog.
 */
#include "tools/capture/NameGeneratorState.h"

#include "tests/tools/ToolTestSupport.h"
#include "tools/capture/IRMetaDataDlg.h"

#include <gtest/gtest.h>

namespace
{
// As long as an IR name may be, so adding a letter forces a cut: K gives "Cabinet Green Back 4x12
// Close K", 29 characters plus two.
const juce::String thirtyOne = "Cabinet Green Back 4x12 Closed1";

// The state as an accepted generator leaves it, made without a dialog. The generated file name is
// the same in each case, so the file tick decides whether it is used.
NameGeneratorState generated (const juce::String& cabName, const juce::String& letter, int cab, int file)
{
    NameGeneratorState state;
    state.namesGenerated = true;
    state.generatedCabName = cabName;
    state.generatedFileName = "Green 4x12 SM57";
    state.iterationEntry.value = letter;
    state.iterationEntry.cab = cab;
    state.iterationEntry.file = file;
    return state;
}
} // namespace

TEST (NameGeneratorState, AppliesTheNamesWithTheLetterAndAdvancesIt)
{
    ASSERT_EQ (thirtyOne.length(), 31);
    const struct
    {
        const char* what;
        juce::String cabName, letter;
        int cab, file;
        // pendingFileName is the generated one where the file box is ticked, else the text passed
        // to applyGeneratedNames. nextLetter moves on when either box is ticked: Z wraps to A, no
        // letter starts at A, and lower case y is used as typed but followed by Z. A tick of -1
        // counts as not ticked.
        juce::String irName, pendingFileName, nextLetter;
    } cases[] = {
        { "cab box, K", thirtyOne, "K", 1, 0, thirtyOne.substring (0, 29) + " K", "Capture Name", "L" },
        { "cab box, Z", "Room", "Z", 1, -1, "Room Z", "Capture Name", "A" },
        { "cab box, no letter", thirtyOne + "xyz", "", 1, 0, thirtyOne, "Capture Name", "A" },
        { "file box", "Room", "B", 0, 1, "Room", "Green 4x12 SM57 B", "C" },
        { "both boxes, lower case", "Room", "y", 1, 1, "Room y", "Green 4x12 SM57 y", "Z" },
        { "no box", "Room", "K", 0, 0, "Room", "Capture Name", "K" },
        { "boxes never set", "Room", "K", -1, -1, "Room", "Capture Name", "K" },
        { "outside printable ASCII", juce::String::fromUTF8 ("Caf\xc3\xa9 4x12\t"), "D", 1, 0, "Cafe 4x12_ D", "Capture Name", "E" },
    };
    for (const auto& c : cases)
    {
        // Each case needs a fresh state, because applying changes the letter.
        auto state = generated (c.cabName, c.letter, c.cab, c.file);
        const auto names = state.applyGeneratedNames ("Capture Name");
        ASSERT_TRUE (names.has_value()) << c.what;
        EXPECT_EQ (names->irName, c.irName) << c.what;
        EXPECT_EQ (names->pendingFileName, c.pendingFileName) << c.what;
        EXPECT_EQ (state.iterationEntry.value, c.nextLetter) << c.what;
    }

    // The letter and the cab tick are set, but namesGenerated keeps its default, so there are no
    // names to apply.
    NameGeneratorState never;
    never.iterationEntry.value = "K";
    never.iterationEntry.cab = 1;
    EXPECT_FALSE (never.applyGeneratedNames ("Capture Name").has_value());
    EXPECT_EQ (never.iterationEntry.value, "K") << "no letter used up before the generator was accepted";
}

// The rows start from the preferences and an accepted generator's rows go
// back into them, each to its twin of the same id.
TEST (NameGeneratorState, TakesItsRowsFromThePreferencesAndGivesThemBack)
{
    AppPreferences preferences;
    preferences.metaValueEntries[0].value = "2"; // Speaker Count, id 6
    preferences.metaValueEntries[3].name = {}; // Cabinet Model, id 2: a row without a name
    preferences.metaValueEntries[12].value = "C"; // Iteration
    preferences.metaValueEntries[12].cab = 1;

    NameGeneratorState state;
    state.loadNameDefaults (preferences);
    // The nameless row is skipped and the iteration goes to its own member, which leaves eleven.
    ASSERT_EQ (state.entries.size(), 11u);
    EXPECT_EQ (state.entries[0].id, 6);
    EXPECT_EQ (state.entries[0].value, "2");
    EXPECT_TRUE (std::none_of (state.entries.begin(), state.entries.end(), [] (auto& e)
                               { return e.id == 2 || e.id == 17; }));
    EXPECT_EQ (state.iterationEntry.id, 17);
    EXPECT_EQ (state.iterationEntry.value, "C");

    ProgramSkin skin;
    IRMetaDataDlg generator (IRMetaDataDlg::nameGeneratorLayout);
    generator.loadSkin (&skin.skin);
    generator.prepareNameGenerator (state.entries, ".syx", state.iterationEntry);
    // The dialog finds rows by id while the preferences are indexed by position: id 5 is entry 1
    // and id 2 is entry 3.
    generator.findRow (5)->setValue ("12", juce::sendNotificationSync);
    generator.findRow (2)->setValue ("Green", juce::sendNotificationSync);

    state.collectGeneratedNames (generator, &preferences);
    EXPECT_TRUE (state.namesGenerated);
    std::vector<MetaValueEntry> entries;
    juce::String previewCabName, previewFileName;
    MetaValueEntry iteration;
    // Read from the dialog directly, to compare with what the state took over from it.
    generator.collectGeneratedNames (entries, previewCabName, previewFileName, iteration);
    EXPECT_EQ (state.generatedCabName, previewCabName);
    EXPECT_TRUE (state.generatedCabName.contains ("12")) << state.generatedCabName;
    EXPECT_EQ (preferences.metaValueEntries[1].value, "12"); // Speaker Size, id 5
    EXPECT_EQ (preferences.metaValueEntries[3].value, "") << "a row whose twin has no name stays out of the preferences";
    // Collecting gives the letter back unchanged; the step from C to D comes with
    // applyGeneratedNames below.
    EXPECT_EQ (preferences.metaValueEntries[12].value, "C");
    EXPECT_EQ (preferences.metaValueEntries[12].cab, 1);

    const auto names = state.applyGeneratedNames ({});
    ASSERT_TRUE (names.has_value());
    EXPECT_TRUE (names->irName.endsWith (" C")) << names->irName;
    EXPECT_EQ (state.iterationEntry.value, "D");
}
