/*
 * Follows one edit, the serial mix flag, through a save, a reload into a second session and a
 * refused load. The document's changed state is read only after syncChangedFlag has run, both
 * after the edit and after the save.
 */
#include "app/ground/SessionDocument.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/DispatchMessages.h"

#include <gtest/gtest.h>

#include <optional>

TEST (SessionDocument, SavesAndLoadsThroughTheFrameworkAndRefusesABadFileWithoutLosingTheSession)
{
    ScopedTestHome home;
    TavrinSession session (nullptr);
    SessionDocument document (session);
    EXPECT_EQ (document.getDocumentTitle(), "New Session");

    session.setSerialMix (true);
    document.syncChangedFlag();
    EXPECT_TRUE (document.hasChangedSinceSaved());

    const auto file = home.getHome().getChildFile ("mix.cls");
    std::optional<juce::FileBasedDocument::SaveResult> saved;
    // The three false arguments keep JUCE from warning about overwriting, opening a file chooser
    // or showing a message box.
    document.saveAsAsync (file, false, false, false, [&saved] (juce::FileBasedDocument::SaveResult result)
                          { saved = result; });
    // The result comes by callback, so messages must be dispatched meanwhile. After a timeout the
    // optional is still empty and fails the comparison below.
    for (int waited = 0; ! saved.has_value() && waited < 5000; waited += 10)
        dispatchMessagesFor (10);
    EXPECT_EQ (saved, juce::FileBasedDocument::savedOk);
    EXPECT_FALSE (session.hasUnsavedChanges());
    document.syncChangedFlag();
    EXPECT_FALSE (document.hasChangedSinceSaved());
    EXPECT_EQ (document.getDocumentTitle(), "mix.cls");

    TavrinSession reloaded (nullptr);
    SessionDocument reloadedDocument (reloaded);
    EXPECT_TRUE (reloadedDocument.loadFrom (file, false).wasOk());
    EXPECT_TRUE (reloaded.isSerialMix());

    const auto bad = home.getHome().getChildFile ("bad.cls");
    ASSERT_TRUE (bad.replaceWithText ("not a session"));
    const auto result = reloadedDocument.loadFrom (bad, false);
    EXPECT_EQ (result.getErrorMessage(), "Invalid session file.\n\nCould not read " + bad.getFullPathName() + ": it holds no session, or a damaged one.");
    EXPECT_TRUE (reloaded.isSerialMix()) << "the session loaded before stays";
    // A refused load must not leave the document pointing at the bad file.
    EXPECT_EQ (reloadedDocument.getFile(), file);
}
