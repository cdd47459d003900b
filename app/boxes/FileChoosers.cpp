#include "app/boxes/FileChoosers.h"

#include "app/boxes/MultiFileChooser.h"
#include "widgets/AnyCasePatterns.h"

#include <memory>
#include <vector>

namespace
{
/** One open chooser: the framework's for a single pick, the program's own for several. */
struct OpenChooser
{
    std::unique_ptr<juce::FileChooser> single;
    std::unique_ptr<MultiFileChooser> several;
};

std::vector<std::unique_ptr<OpenChooser>>& openChoosers()
{
    static std::vector<std::unique_ptr<OpenChooser>> choosers;
    return choosers;
}

/** Takes a finished chooser out of the open ones; it goes once the call
    that finished it has returned. */
void release (OpenChooser* finished)
{
    auto& choosers = openChoosers();
    for (auto it = choosers.begin(); it != choosers.end(); ++it)
        if (it->get() == finished)
        {
            std::shared_ptr<OpenChooser> leaving (std::move (*it));
            choosers.erase (it);
            juce::MessageManager::callAsync ([leaving] {});
            return;
        }
}

int frameworkFlags (ChooserRequest::Kind kind)
{
    using Browser = juce::FileBrowserComponent;
    switch (kind)
    {
        case ChooserRequest::Kind::saveFile:
            return Browser::saveMode | Browser::canSelectFiles;
        case ChooserRequest::Kind::folder:
            return Browser::openMode | Browser::canSelectDirectories;
        case ChooserRequest::Kind::openFile:
        case ChooserRequest::Kind::openFiles:
            break;
    }
    return Browser::openMode | Browser::canSelectFiles;
}
} // namespace

namespace FileChoosers
{
void open (const ChooserRequest& request, Chosen chosen)
{
    auto entry = std::make_unique<OpenChooser>();
    auto* opened = entry.get();
    const auto patterns = request.patterns.isEmpty() ? juce::String() : anyCasePatterns (request.patterns);
    openChoosers().push_back (std::move (entry));

    if (request.kind == ChooserRequest::Kind::openFiles)
    {
        opened->several = std::make_unique<MultiFileChooser> (request.title, request.start, request.patterns);
        opened->several->launch ([opened, chosen] (const juce::Array<juce::File>& files)
                                 {
                                     release (opened);
                                     chosen (files); });
        return;
    }

    opened->single = std::make_unique<juce::FileChooser> (request.title, request.start, patterns, false);
    opened->single->launchAsync (frameworkFlags (request.kind), [opened, chosen] (const juce::FileChooser& done)
                                 {
                                     juce::Array<juce::File> files;
                                     if (done.getResult() != juce::File())
                                         files.add (done.getResult());
                                     release (opened);
                                     chosen (files); });
}

void closeAll()
{
    // Each is deleted while the framework still runs, so its window leaves
    // the modal stack here rather than in the framework's own teardown.
    auto closing = std::move (openChoosers());
    openChoosers().clear();
    closing.clear();
}

int numOpen()
{
    return (int) openChoosers().size();
}
} // namespace FileChoosers
