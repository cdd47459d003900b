/*
 * Keeps the name generator's rows between openings and turns its last results into the names the
 * capture panel proposes. Rows come in from the preferences, are refreshed by an accepted
 * generator and copied back to the matching preference entries. The iteration row is kept apart
 * from the others, because its value is a letter that moves on as names are applied.
 */
#include "tools/capture/NameGeneratorState.h"

#include "ir/core/IRNameHelpers.h"
#include "tools/capture/IRMetaDataDlg.h"

namespace
{
constexpr int iterationId = 17;
constexpr int ticked = 1;

// Returns a pointer into the preferences' own entries, so that the caller can write through it;
// null when no entry has the id.
MetaValueEntry* findPreference (AppPreferences& preferences, int id)
{
    for (auto& entry : preferences.metaValueEntries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}
} // namespace

void NameGeneratorState::loadNameDefaults (const AppPreferences& preferences)
{
    // Only the named rows are emptied first; iterationEntry keeps its value when the preferences
    // hold no iteration row.
    entries.clear();
    for (const auto& entry : preferences.metaValueEntries)
    {
        if (entry.id == iterationId)
            iterationEntry = entry;
        else if (entry.name.isNotEmpty())
            entries.push_back (entry);
    }
}

void NameGeneratorState::collectGeneratedNames (const IRMetaDataDlg& generator, AppPreferences* preferences)
{
    generator.collectGeneratedNames (entries, generatedCabName, generatedFileName, iterationEntry);
    namesGenerated = true;
    if (preferences == nullptr)
        return;

    for (const auto& entry : entries)
        if (auto* twin = findPreference (*preferences, entry.id); twin != nullptr && twin->name.isNotEmpty())
        {
            twin->value = entry.value;
            twin->cab = entry.cab;
            twin->file = entry.file;
        }
    if (auto* iteration = findPreference (*preferences, iterationId))
    {
        iteration->value = iterationEntry.value;
        iteration->cab = iterationEntry.cab;
        iteration->file = iterationEntry.file;
    }
}

std::optional<NameGeneratorState::Names> NameGeneratorState::applyGeneratedNames (const juce::String& captureName)
{
    if (! namesGenerated)
        return std::nullopt;

    const auto letter = iterationEntry.value;
    const auto suffix = letter.isNotEmpty() ? " " + letter : juce::String();
    const bool cabTicked = iterationEntry.cab == ticked;
    const bool fileTicked = iterationEntry.file == ticked;

    Names names;
    const auto cabName = toStoredIRName (generatedCabName);
    const auto printableSuffix = cabTicked ? toStoredIRName (suffix) : juce::String();
    // The letter is given its room before the cab name is cut: with a suffix of 2 characters, 31 -
    // 2 leaves 29, so a cab name of 40 characters loses its end and not the letter.
    const auto room = juce::jmax (0, maxIRNameLength - printableSuffix.length());
    names.irName = (cabName.substring (0, room) + printableSuffix).substring (0, maxIRNameLength);
    names.pendingFileName = fileTicked ? generatedFileName + suffix : captureName;

    if (cabTicked || fileTicked)
        iterationEntry.value = nextIterationLetter (letter);
    return names;
}

juce::String NameGeneratorState::nextIterationLetter (const juce::String& letter)
{
    // "b" gives "C", while "Z", "AB" and an empty string give "A".
    const auto c = juce::CharacterFunctions::toUpperCase (letter[0]);
    if (letter.length() == 1 && c >= 'A' && c < 'Z')
        return juce::String::charToString (c + 1);
    return "A";
}
