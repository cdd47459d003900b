/*
 * Shows the system's file dialog for a request and reports the pick through one callback. The
 * constructor opens the dialog at once and its result arrives in chosen, which passes on opened
 * files, folders and a cancel directly, but puts a save through confirmReplacing first. Declining
 * there opens the dialog again at the same file.
 */
#include "app/boxes/ChooserHalf.h"
#include "app/ground/SaveTarget.h"

namespace
{
int dialogFlags (ChooserRequest::Kind kind)
{
    using Browser = juce::FileBrowserComponent;
    switch (kind)
    {
        case ChooserRequest::Kind::openFiles:
            return Browser::openMode | Browser::canSelectFiles | Browser::canSelectMultipleItems;
        case ChooserRequest::Kind::saveFile:
            return Browser::saveMode | Browser::canSelectFiles;
        case ChooserRequest::Kind::folder:
            return Browser::openMode | Browser::canSelectDirectories;
        case ChooserRequest::Kind::openFile:
            break;
    }
    // Shared by openFile and by a value outside the enum, so the fallback is picking a single
    // file.
    return Browser::openMode | Browser::canSelectFiles;
}

/** The system's own dialog, owned by the program's window. Its own question
    before a save replaces the named file is left off: the save may write
    other files beside it, so the question here names every one, and a
    Cancel shows the dialog again. */
class SystemChooser : public OpenChooser
{
public:
    SystemChooser (const ChooserRequest& requestToUse, Finished finishedToUse)
        : request (requestToUse), finished (std::move (finishedToUse))
    {
        show (request.start);
    }

private:
    void show (const juce::File& start)
    {
        auto* owner = juce::TopLevelWindow::getNumTopLevelWindows() > 0 ? juce::TopLevelWindow::getTopLevelWindow (0) : nullptr;
        // Held in a member because launchAsync returns at once and the dialog needs its
        // FileChooser alive until it answers.
        dialog = std::make_unique<juce::FileChooser> (request.title, start, request.patterns, true, false, owner);
        // A bare this is enough here, as the dialog is a member and goes with this object; the
        // replace question is not, so its callbacks hold weak references.
        dialog->launchAsync (dialogFlags (request.kind), [this] (const juce::FileChooser& done)
                             { chosen (done.getResults()); });
    }

    void chosen (const juce::Array<juce::File>& files)
    {
        if (request.kind != ChooserRequest::Kind::saveFile || files.isEmpty())
            return finished (files);
        const auto file = files.getFirst();
        // Without a filesWritten function the named file alone is asked about.
        const auto written = request.filesWritten ? request.filesWritten (file) : juce::Array<juce::File> { file };
        SaveTarget::confirmReplacing (
            written, [self = juce::WeakReference<SystemChooser> (this), file]
            {
                if (self != nullptr)
                    self->finished ({ file }); },
            [self = juce::WeakReference<SystemChooser> (this), file]
            {
                if (self != nullptr)
                    self->show (file);
            });
    }

    ChooserRequest request;
    Finished finished;
    std::unique_ptr<juce::FileChooser> dialog;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SystemChooser)
};
} // namespace

std::unique_ptr<OpenChooser> showChooser (const ChooserRequest& request, OpenChooser::Finished finished)
{
    // The dialog is already launching when this returns, and the caller must keep the result, as
    // destroying it takes the dialog along.
    return std::make_unique<SystemChooser> (request, std::move (finished));
}
