#pragma once

#include "app/ground/AppPreferences.h"
#include "ir/engine/TavrinSession.h"

#include <functional>

/** New, Open, Save and Save As of the session. New and Open offer to save a
    modified session first; Save of a session never saved or opened is Save As.
    The file chooser starts in "SAVE_DIR_SESSION" and a chosen file updates it;
    the folder of the file last opened or saved also becomes "LAST_SESSION".
    Save As adds ".cls" to the name typed unless it ends with it, and asks
    before that file replaces another. A failure is shown
    with the session's own message and changes nothing: a damaged file leaves
    the session as it was, a failed save keeps it marked unsaved. The IRs of
    an opened session that are not where it says are looked for under the IR
    search folders, when there are any; the user may then locate each one
    still missing by hand.

    The questions and the chooser go through the Host, so the decisions can be
    tested without dialogs. Each command may finish later, when the host
    answers; the host must answer at most once per question. Message thread
    only. */
class SessionCommands
{
public:
    enum class SaveChoice
    {
        save,
        discard,
        cancel
    };

    class Host
    {
    public:
        virtual ~Host() = default;
        /** Whether to save the modified session before it is replaced. */
        virtual void askToSaveChanges (std::function<void (SaveChoice)> answer) = 0;
        /** A session file to open, starting in the folder, or to save to,
            starting with the file proposed; an empty file when the user
            cancels. Saving, the chooser asks before the file a choice writes
            (written) replaces one, and a No goes back to the chooser. */
        virtual void chooseFile (bool forSaving, const juce::File& start, std::function<juce::File (const juce::File&)> written, std::function<void (const juce::File&)> chosen) = 0;
        virtual void showError (const juce::String& message) = 0;
        /** The session is about to start afresh: the window lets go of
            what it shows of the old one. */
        virtual void prepareNewSession() {}
        /** A session file replaced the session: the window shows it afresh. */
        virtual void sessionOpened() {}
        /** The session was replaced or saved under a new name. */
        virtual void sessionChanged() = 0;
        /** Looks for the files under the IR search folders, replacing each
            path found in place, and calls done once the search ended or was
            cancelled. Without a search, done is called at once. */
        virtual void searchForMissingFiles (juce::StringArray& paths, std::function<void()> done) { juce::ignoreUnused (paths), done(); }
        /** Lists the files still missing and asks whether to look for them
            by hand; true when the user said yes. */
        virtual void askLocateManually (const juce::StringArray& missingPaths, std::function<void (bool)> answer) = 0;
        /** A file to stand in for the missing one, from a chooser titled
            locateTitle and the file's name; an empty file when the user
            cancels. */
        virtual void chooseFileToLocate (const juce::String& missingPath, std::function<void (const juce::File&)> chosen) = 0;
        /** After a cancelled chooser, with `remaining` files still to locate:
            true to go on with the next, false to skip the rest. */
        virtual void askToLocateNext (int remaining, std::function<void (bool)> answer) = 0;
    };

    static constexpr const char* locateTitle = "Locate ";
    /** Before the files an opened session names that are there but cannot be read. */
    static constexpr const char* unreadableHeading = "The following file(s) could not be read, so their slots stay empty.\n";
    static constexpr const char* locateNextQuestion = " more missing IR file(s) to locate.\nLocate the next one, or skip the rest?";
    static constexpr const char* locateNextButton = "Locate Next";
    static constexpr const char* skipRestButton = "Skip the Rest";

    static constexpr const char* changedQuestion = "The session has unsaved changes. Would you like to save them first?";

    SessionCommands (TavrinSession& session, AppPreferences& preferences, Host& host);

    void newSession();
    void openSession();
    void saveSession();
    void saveSessionAs();

private:
    /** Names each file the opened session holds that is there but cannot be read, and why. */
    void reportUnreadableFiles();
    /** Runs the step once a modified session is saved or let go. */
    void afterSavingChanges (std::function<void()> step);
    /** Saves, then runs onSaved when the session was written. */
    void save (std::function<void()> onSaved);
    void saveAs (std::function<void()> onSaved);
    /** Writes to a file the user chose, asking first when it exists. */
    void saveAsChosen (const juce::File& file, std::function<void()> onSaved);
    bool writeTo (const juce::File& file);
    void chooseAndOpen();
    /** IRs the opened session could not find are looked for under the search
        folders; each one found is loaded from where it was found. Those still
        missing are offered to be located by hand. */
    void searchMissingFiles();
    void offerToLocateMissingFiles();
    /** Asks for the file of each path from index on, one chooser after the other. */
    void locateByHand (juce::StringArray paths, int index, bool relocatedBefore);
    void finishLocating (bool relocated);
    void remember (const juce::File& file);
    juce::File startFolder() const;

    TavrinSession& session;
    AppPreferences& preferences;
    Host& host;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
