#pragma once

#include "app/content/ProgramParts.h"
#include "app/contracts/CommandPerformer.h"
#include "app/shell/SessionCommands.h"
#include "app/shell/UpdateCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's one command target: it lists the commands of
    app/CommandTables, describes each (name, category, default key, enabled
    and ticked state) and performs them on the parts the program hands it:
    the slot editor, the Select & Mix area and the save-and-export panel, the tool set, the
    connection flow, the session (through the session commands), the audio
    device and the skin. It is the command manager's first target while it
    lives. The menu bar and the window's keys reach it through the command
    manager; other code calls invokeCommand, which also runs the commands the
    manager does not list (the wait cursor, the transfer buttons' reset, the
    selection's clear).

    A command whose panel or operation the program does not have yet is
    disabled in menus and keys and does nothing when invoked.

    Message thread only. */
class TavrinCommandTarget : public CommandPerformer
{
public:
    static constexpr const char* releaseNotesEntry = "TavrinReleaseNotes.txt";
    static constexpr const char* releaseNotesTitle = "Release Notes";
    static constexpr int releaseNotesWidth = 800;
    static constexpr int releaseNotesHeight = 500;
    /** Space between the release notes' text and the window's edge. */
    static constexpr int releaseNotesInset = 12;
    static constexpr const char* notImplementedText = "Not yet implemented.";
    static constexpr const char* captureGuideAddress = "https://www.quarvelaudio.com/support/Tavrin3-IR-Capture-Guide.pdf";
    static constexpr const char* audioSettingsTitle = "Audio Settings";

    explicit TavrinCommandTarget (const CommandTargetParts& parts);
    ~TavrinCommandTarget() override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& info) override;

    bool invokeCommand (int commandId) override;

    void showAbout();
    void showReleaseNotes();
    void showToolsNotice();
    void showAudioSettings();
    void showCaptureGuide();

    static juce::String toolsNoticeText();
    /** The release notes of the built-in skin, empty when it has none. */
    static juce::String readReleaseNotes();

    /** Where the update check asks; tests point it at a server of their own. */
    void setUpdateCheckAddress (const juce::URL& address) { updateCheckAddress = address; }

private:
    struct State
    {
        bool enabled = true;
        bool ticked = false;
    };

    State getState (int commandId);
    bool isAvailable (int commandId);
    bool performOnDialog (int commandId);
    bool performSetting (int commandId);
    bool performSlotCommand (int commandId);
    void startUpdateCheck();
    void showNotImplemented (int commandId);

    const CommandTargetParts parts;

    std::unique_ptr<juce::Component> releaseNotesComponent;
    std::unique_ptr<juce::TextEditor> releaseNotesEditor;
    std::unique_ptr<SessionCommands::Host> sessionHost;
    SessionCommands sessionCommands;
    juce::URL updateCheckAddress { UpdateCheck::checkAddress() };
    std::unique_ptr<UpdateCheck> updateCheck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinCommandTarget)
};
