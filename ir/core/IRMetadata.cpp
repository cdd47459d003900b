/*
 * Keeps the texts that describe an IR in one array indexed by field id, beside a table of labels
 * and length limits for editors. Reads and writes by id share one range check, so a bad id cannot
 * reach outside the array.
 */
#include "ir/core/IRMetadata.h"

// The row with id -1 ends the table, so new rows go above it. setField does not apply the limits;
// it stores a text of whatever length it is given.
const IRMetaField irMetaFields[] = {
    { IRMetadata::irName, 128, "IR Name" },
    { IRMetadata::cabinetManufacturer, 32, "Cabinet Manufacturer" },
    { IRMetadata::cabinetModel, 32, "Cabinet Model" },
    { IRMetadata::speakerManufacturer, 32, "Speaker Manufacturer" },
    { IRMetadata::speakerModel, 32, "Speaker Model" },
    { IRMetadata::speakerSize, 6, "Speaker Size" },
    { IRMetadata::speakerCount, 2, "Speaker Count" },
    { IRMetadata::micManufacturer, 32, "Mic Manufacturer" },
    { IRMetadata::micModel, 32, "Mic Model" },
    { IRMetadata::micPosition, 12, "Mic Position" },
    { IRMetadata::micOrientation, 16, "Mic Orientation" },
    { IRMetadata::micDistance, 4, "Mic Distance" },
    { IRMetadata::micDistanceUnits, 2, "Mic Distance Units" },
    { IRMetadata::preampManufacturer, 32, "Preamp Manufacturer" },
    { IRMetadata::preampModel, 32, "Preamp Model" },
    { IRMetadata::notes, 128, "Notes" },
    { IRMetadata::rightsNotice, 48, "Rights Notice" },
    { -1, 0, "" },
};

namespace
{
bool isFieldId (int id)
{
    return id >= 0 && id < IRMetadata::numFields;
}
} // namespace

IRMetadata::IRMetadata()
{
    fields[rightsNotice] = getDefaultRightsNotice();
}

juce::String IRMetadata::getField (int id) const
{
    return isFieldId (id) ? fields[id] : juce::String();
}

void IRMetadata::setField (int id, const juce::String& text)
{
    if (isFieldId (id))
        fields[id] = text;
}

juce::String IRMetadata::getDefaultRightsNotice()
{
    // The text starts with a two-byte UTF-8 character, so the pointer type is needed: juce::String
    // takes a plain char pointer as ASCII.
    return juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 2026 Quarvel Audio Systems, LLC"));
}

bool IRMetadata::operator== (const IRMetadata& other) const
{
    for (int i = 0; i < numFields; ++i)
        if (fields[i] != other.fields[i])
            return false;

    return true;
}
