#pragma once

#include "ir/engine/TavrinSession.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The session as the framework's file-based document: the load and save
    dialogs ("Load Session", "Save Session", ".cls"), the unsaved-changes
    question and the document's changed flag, which follows the session's own.
    The session keeps the content; this only presents it. Message thread only. */
class SessionDocument : public juce::FileBasedDocument
{
public:
    explicit SessionDocument (TavrinSession& session);
    ~SessionDocument() override;

    /** Takes the session's unsaved flag into the document's changed flag, so the
        framework's questions ask only about real changes. */
    void syncChangedFlag();

    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override { return lastOpened; }
    void setLastDocumentOpened (const juce::File& file) override { lastOpened = file; }

private:
    TavrinSession& session;
    juce::File lastOpened;
};
