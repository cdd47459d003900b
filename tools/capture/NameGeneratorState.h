#pragma once

#include "app/ground/AppPreferences.h"

#include <optional>
#include <vector>

class IRMetaDataDlg;

/**
    What the capture panel keeps of its IR name generator between openings:
    the generator's remembered rows, the names it last generated and the
    iteration row, whose value is the letter that tells successive captures of
    one set-up apart ("Green 4x12 A", "Green 4x12 B", ...).

    The rows start from the preferences (loadNameDefaults); an accepted
    generator's results come back through collectGeneratedNames, which also
    writes them into the preferences for the next start. applyGeneratedNames
    then gives the IR name and the file name the panel proposes, and advances
    the letter.

    A plain value, used on the message thread.
*/
struct NameGeneratorState
{
    /** The longest IR name the unit keeps. */
    static constexpr int maxIRNameLength = 31;

    /** The generator was accepted at least once. */
    bool namesGenerated = false;
    std::vector<MetaValueEntry> entries;
    juce::String generatedFileName;
    juce::String generatedCabName;
    /** Id 17; its value is the iteration letter. */
    MetaValueEntry iterationEntry;

    /** The rows of the preferences that have a name, and their iteration row. */
    void loadNameDefaults (const AppPreferences& preferences);

    /** Takes an accepted generator's rows and names, keeps each row whose
        preference twin (same id) has a name, and the iteration row, in the
        preferences too. */
    void collectGeneratedNames (const IRMetaDataDlg& generator, AppPreferences* preferences);

    struct Names
    {
        /** For the name field: printable ASCII, at most 31 characters, the
            letter last when the iteration's cab box is ticked. */
        juce::String irName;
        /** The base name proposed for saved files. */
        juce::String pendingFileName;
    };

    /** The names to apply, or nothing before the generator was first
        accepted. The pending file name is the generated file name (and
        letter) when the iteration's file box is ticked, else captureName.
        When either box is ticked the letter advances: "A" follows "Z", and
        an empty or other value. */
    std::optional<Names> applyGeneratedNames (const juce::String& captureName);

    /** The letter after this one: "A" after "Z" and after anything that is
        not a letter from "A" to "Y" (either case). */
    static juce::String nextIterationLetter (const juce::String& letter);
};
