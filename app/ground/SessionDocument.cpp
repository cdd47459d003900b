/*
 * Presents the session through the framework's document class, passing loads, saves and the title
 * on to it. The changed flag is copied over when syncChangedFlag is called, so call it before
 * relying on the framework's unsaved-changes question.
 */
#include "app/ground/SessionDocument.h"

#include "app/ground/SessionDocumentTexts.h"

SessionDocument::SessionDocument (TavrinSession& sessionToShow)
    : juce::FileBasedDocument (TavrinSession::fileExtension, SessionDocumentTexts::fileWildcard, SessionDocumentTexts::openDialogTitle, SessionDocumentTexts::saveDialogTitle),
      session (sessionToShow)
{
    // A session that already has a file passes it on here.
    if (session.getFile() != juce::File())
        setFile (session.getFile());
}

SessionDocument::~SessionDocument() = default;

void SessionDocument::syncChangedFlag()
{
    setChangedFlag (session.hasUnsavedChanges());
}

juce::String SessionDocument::getDocumentTitle()
{
    return session.getDocumentTitle();
}

juce::Result SessionDocument::loadDocument (const juce::File& file)
{
    return session.loadDocument (file);
}

juce::Result SessionDocument::saveDocument (const juce::File& file)
{
    return session.saveDocument (file);
}
