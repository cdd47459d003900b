#include "app/boxes/FileChoosers.h"

#include "app/boxes/ChooserHalf.h"

#include <vector>

namespace
{
std::vector<std::unique_ptr<OpenChooser>>& openChoosers()
{
    static std::vector<std::unique_ptr<OpenChooser>> choosers;
    return choosers;
}

/** Takes a finished chooser out of the open ones; it goes once the call
    that finished it has returned. */
void release (const OpenChooser* finished)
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
} // namespace

namespace FileChoosers
{
void open (const ChooserRequest& request, Chosen chosen)
{
    // The chooser is known by its place once it exists; it finishes no
    // sooner than a turn of the message loop after it shows.
    auto holder = std::make_shared<const OpenChooser*> (nullptr);
    auto chooser = showChooser (request, [holder, chosen] (const juce::Array<juce::File>& files)
                                {
                                    release (*holder);
                                    chosen (files); });
    *holder = chooser.get();
    openChoosers().push_back (std::move (chooser));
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
