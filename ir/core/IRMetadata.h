#pragma once

#include <juce_core/juce_core.h>

// One row of the metadata field table: the field's id, the most characters an
// editor accepts for it, and the label shown beside it.
struct IRMetaField
{
    int id;
    int maxChars;
    const char* displayName;
};

// The 17 metadata fields in display order, ended by a row with id -1.
extern const IRMetaField irMetaFields[];

// The descriptive texts that travel with an IR: its name, the cabinet, the
// speaker, the microphone and its placement, the preamp, notes and a rights
// notice. Plain value type; copy and assign it as a whole.
class IRMetadata
{
public:
    static constexpr int numFields = 17;

    enum FieldId
    {
        irName = 0,
        cabinetManufacturer = 1,
        cabinetModel = 2,
        speakerManufacturer = 3,
        speakerModel = 4,
        speakerSize = 5,
        speakerCount = 6,
        micManufacturer = 7,
        micModel = 8,
        micPosition = 9,
        micOrientation = 10,
        micDistance = 11,
        micDistanceUnits = 12,
        preampManufacturer = 13,
        preampModel = 14,
        notes = 15,
        rightsNotice = 16,
    };

    // All fields empty apart from the rights notice, which holds
    // getDefaultRightsNotice().
    IRMetadata();

    // The text of a field; an empty text for an id outside 0..16.
    juce::String getField (int id) const;
    // Ignored for an id outside 0..16.
    void setField (int id, const juce::String& text);

    static juce::String getDefaultRightsNotice();

    bool operator== (const IRMetadata& other) const;
    bool operator!= (const IRMetadata& other) const { return ! (*this == other); }

private:
    juce::String fields[numFields];
};
