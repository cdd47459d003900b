/*
 * Runs the session's New, Open, Save and Save As as chains of steps, where each question to the
 * host carries the next step as a callback. The public commands enter the chains on the message
 * thread; a cancelled question or a failed write or load ends its chain there. A successful open
 * goes on to report unreadable files, search for missing ones and offer to locate the rest. The
 * steps share the session, the preferences that hold the last folder, and the alive token that
 * guards each answer.
 */
#include "app/shell/SessionCommands.h"

#include "app/boxes/ImportNotification.h"
#include "app/ground/SaveTarget.h"
#include "base/ThreadCheck.h"

namespace
{
// A dialog's answer may come after its command's owner is gone.
template <typename Step>
auto whileAlive (const std::shared_ptr<bool>& alive, Step step)
{
    // The callback holds the token weakly, since a shared copy would keep it from ever expiring.
    // The variadic arguments let one wrapper serve answers with a value and the search's done,
    // which has none.
    return [token = std::weak_ptr<bool> (alive), step = std::move (step)] (const auto&... args)
    {
        if (! token.expired())
            step (args...);
    };
}
} // namespace

SessionCommands::SessionCommands (TavrinSession& sessionToUse, AppPreferences& preferencesToUse, Host& hostToUse)
    : session (sessionToUse), preferences (preferencesToUse), host (hostToUse)
{
}

void SessionCommands::newSession()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The host is prepared before the reset, while the old session is still in place, and told of
    // the change after it.
    afterSavingChanges ([this]
                        {
                            host.prepareNewSession();
                            session.resetSession();
                            host.sessionChanged(); });
}

void SessionCommands::openSession()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The current session stays loaded while the chooser is open, so cancelling there leaves it as
    // it is, even after its changes were discarded.
    afterSavingChanges ([this]
                        { chooseAndOpen(); });
}

void SessionCommands::saveSession()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    save ([this]
          { host.sessionChanged(); });
}

void SessionCommands::saveSessionAs()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    saveAs ([this]
            { host.sessionChanged(); });
}

// An unmodified session runs the step at once, before this returns; a modified one runs it from
// the host's answer. On cancel neither branch is taken and the step is dropped.
void SessionCommands::afterSavingChanges (std::function<void()> step)
{
    if (! session.hasUnsavedChanges())
    {
        step();
        return;
    }
    host.askToSaveChanges (whileAlive (alive, [this, step] (SaveChoice choice)
                                       {
                                                       if (choice == SaveChoice::discard)
                                                           step();
                                                       else if (choice == SaveChoice::save)
                                                           save (step); }));
}

// onSaved runs only after a successful write, so a New or Open waiting behind a failed or
// cancelled save does not go ahead and the unsaved session stays.
void SessionCommands::save (std::function<void()> onSaved)
{
    const auto file = session.getFile();
    if (! session.hasOwnFile())
        saveAs (std::move (onSaved));
    else if (writeTo (file))
        onSaved();
}

void SessionCommands::saveAs (std::function<void()> onSaved)
{
    const auto written = [] (const juce::File& chosen)
    { return SaveTarget::withExtension (chosen, { TavrinSession::fileExtension }); };
    // The session's own name is proposed, in the folder sessions are saved in.
    const auto proposed = startFolder().getChildFile (session.getSessionName() + TavrinSession::fileExtension);
    // The same written function goes to the host and is applied again to the choice, so the file
    // the host asks about is the file written: "Lead" typed means "Lead.cls" in both places.
    host.chooseFile (true, proposed, written, whileAlive (alive, [this, written, onSaved] (const juce::File& chosen)
                                                          {
                                                            if (chosen != juce::File())
                                                                saveAsChosen (written (chosen), onSaved); }));
}

void SessionCommands::saveAsChosen (const juce::File& file, std::function<void()> onSaved)
{
    // The folder is remembered only after the write succeeds, and before onSaved, which may go on
    // to open a chooser that starts in it.
    if (writeTo (file))
    {
        remember (file);
        onSaved();
    }
}

bool SessionCommands::writeTo (const juce::File& file)
{
    const auto result = session.saveDocument (file);
    if (result.failed())
        host.showError (result.getErrorMessage());
    return result.wasOk();
}

void SessionCommands::chooseAndOpen()
{
    host.chooseFile (false, startFolder(), {}, whileAlive (alive, [this] (const juce::File& chosen)
                                                           {
                                                                             if (chosen == juce::File())
                                                                                 return;
                                                                             // A failed load returns before the folder is
                                                                             // remembered or the host is told of a new session.
                                                                             // After a good one the host shows the session first,
                                                                             // and only then come the reports and questions about
                                                                             // its files.
                                                                             const auto result = session.loadDocument (chosen);
                                                                             if (result.failed())
                                                                             {
                                                                                 host.showError (result.getErrorMessage());
                                                                                 return;
                                                                             }
                                                                             remember (chosen);
                                                                             host.sessionOpened();
                                                                             host.sessionChanged();
                                                                             reportUnreadableFiles();
                                                                             searchMissingFiles(); }));
}

void SessionCommands::reportUnreadableFiles()
{
    const auto unreadable = session.getUnreadableFiles();
    if (unreadable.empty())
        return;
    // The heading ends in a line break and each entry starts with one, so a blank line parts the
    // heading from the list.
    juce::String message (unreadableHeading);
    for (const auto& file : unreadable)
        message << "\n"
                << file.path << ": " << getImportErrorText (file.error);
    host.showError (message);
}

void SessionCommands::searchMissingFiles()
{
    const auto missing = session.getMissingFiles();
    if (missing.isEmpty())
        return;
    if (preferences.irSearchPaths.isEmpty())
        return offerToLocateMissingFiles();

    // The search writes the list while it runs; it stays alive until done.
    auto paths = std::make_shared<juce::StringArray> (missing);
    // The host replaces found paths in place, so entry i of paths still belongs to entry i of
    // missing, and a differing entry means a file was found. The untouched copy in missing
    // supplies the path the session knows.
    host.searchForMissingFiles (*paths, whileAlive (alive, [this, missing, paths]
                                                    {
                                                        auto relocated = false;
                                                        // The relocation stands left of the || so that it is
                                                        // tried for each path found, even after an earlier
                                                        // one succeeded.
                                                        for (int i = 0; i < missing.size(); ++i)
                                                            if ((*paths)[i] != missing[i])
                                                                relocated = session.relocateMissingFile (missing[i], juce::File ((*paths)[i])) || relocated;
                                                        if (relocated)
                                                            host.sessionChanged();
                                                        offerToLocateMissingFiles(); }));
}

void SessionCommands::offerToLocateMissingFiles()
{
    // The list is fetched afresh, as the search may have relocated some files since the last one.
    const auto missing = session.getMissingFiles();
    if (missing.isEmpty())
        return;
    // The flag starts as false because relocations made by the search have already been announced
    // to the host.
    host.askLocateManually (missing, whileAlive (alive, [this, missing] (bool locate)
                                                 {
                                                     if (locate)
                                                         locateByHand (missing, 0, false); }));
}

// Each answer calls this again with the next index, and the paths travel by value because the
// calls outlive one another's frames.
void SessionCommands::locateByHand (juce::StringArray paths, int index, bool relocatedBefore)
{
    if (index >= paths.size())
        return finishLocating (relocatedBefore);

    const auto missingPath = paths[index];
    host.chooseFileToLocate (missingPath, whileAlive (alive, [this, paths, index, relocatedBefore, missingPath] (const juce::File& chosen)
                                                      {
                                                          // A cancelled chooser or a file that is no IR leaves that slot missing.
                                                          const auto relocated = relocatedBefore || (chosen != juce::File() && session.relocateMissingFile (missingPath, chosen));
                                                          // With three paths, a Cancel at index 0 leaves 3 - 0
                                                          // - 1 = 2 and asks whether to go on; a Cancel at
                                                          // index 2 leaves 0 and goes straight to index 3,
                                                          // which finishes.
                                                          const auto remaining = paths.size() - index - 1;
                                                          if (chosen != juce::File() || remaining == 0)
                                                              return locateByHand (paths, index + 1, relocated);
                                                          // One Cancel need not sit through every chooser left.
                                                          host.askToLocateNext (remaining, whileAlive (alive, [this, paths, index, relocated] (bool next)
                                                                                                       {
                                                                                                           if (next)
                                                                                                               locateByHand (paths, index + 1, relocated);
                                                                                                           else
                                                                                                               finishLocating (relocated); })); }));
}

// Reaching the end and skipping the rest both arrive here, so the host hears of the changes once
// per round.
void SessionCommands::finishLocating (bool relocated)
{
    if (relocated)
        host.sessionChanged();
}

void SessionCommands::remember (const juce::File& file)
{
    // Both name the folder: a new session is named in the one used last.
    preferences.saveDirSession = file.getParentDirectory().getFullPathName();
    preferences.lastSession = preferences.saveDirSession;
}

// Falls back to the home directory when no folder is remembered yet or the remembered one no
// longer exists.
juce::File SessionCommands::startFolder() const
{
    const juce::File folder (preferences.saveDirSession);
    return preferences.saveDirSession.isNotEmpty() && folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
