/*
 * Checks the table that describes the metadata fields and the object that holds their texts, which
 * share one numbering: a field's id is its row in the table.
 */
#include "ir/core/IRMetadata.h"

#include <gtest/gtest.h>

TEST (IRMetadata, FieldTableListsTheSeventeenFieldsInIdOrder)
{
    // Editors cut each text to its field's length.
    const int maxChars[] = { 128, 32, 32, 32, 32, 6, 2, 32, 32, 12, 16, 4, 2, 32, 32, 128, 48 };
    int row = 0;

    for (; irMetaFields[row].id != -1; ++row)
    {
        // Stops the walk if the end marker is missing, before row can index past maxChars.
        ASSERT_LT (row, IRMetadata::numFields) << "the table ends with id -1";
        EXPECT_EQ (irMetaFields[row].id, row);
        EXPECT_EQ (irMetaFields[row].maxChars, maxChars[row]) << row;
        EXPECT_STRNE (irMetaFields[row].displayName, "") << row;
    }

    EXPECT_EQ (row, IRMetadata::numFields);
    EXPECT_STREQ (irMetaFields[IRMetadata::irName].displayName, "IR Name");
    EXPECT_STREQ (irMetaFields[IRMetadata::micDistanceUnits].displayName, "Mic Distance Units");
}

TEST (IRMetadata, FreshTextsAreEmptyButTheRightsNoticeAndUnknownIdsAreIgnored)
{
    IRMetadata metadata;

    for (int id = 0; id < IRMetadata::rightsNotice; ++id)
        EXPECT_TRUE (metadata.getField (id).isEmpty()) << id;

    const auto notice = metadata.getField (IRMetadata::rightsNotice);
    EXPECT_EQ (notice, IRMetadata::getDefaultRightsNotice());
    EXPECT_TRUE (notice.endsWith (", LLC"));
    EXPECT_LE (notice.length(), irMetaFields[IRMetadata::rightsNotice].maxChars);

    // Just below the valid ids, just above them, and far outside.
    for (const auto id : { -1, IRMetadata::numFields, 1000 })
    {
        metadata.setField (id, "stray");
        EXPECT_TRUE (metadata.getField (id).isEmpty()) << id;
    }

    // Equality with a fresh object shows that the stray writes changed no field.
    EXPECT_EQ (metadata, IRMetadata());

    // A copy must hold its own texts, so the change to the original does not reach it.
    auto copy = metadata;
    metadata.setField (IRMetadata::micModel, "Ribbon");
    EXPECT_NE (copy, metadata);
    copy = metadata;
    EXPECT_EQ (copy.getField (IRMetadata::micModel), "Ribbon");
}
