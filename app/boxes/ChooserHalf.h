#pragma once

#include "app/boxes/ChooserRequest.h"

#include <functional>
#include <memory>

/** One open chooser, as the system's half of the chooser seam shows it: the
    program's own window on Linux, the system's dialog on Windows. Deleting
    it closes it without a call to finished. */
class OpenChooser
{
public:
    using Finished = std::function<void (const juce::Array<juce::File>&)>;
    virtual ~OpenChooser() = default;
};

/** Shows the chooser the request asks for, modal without blocking; finished
    is called once, when the user chooses (the files) or cancels (none).
    Each system's build has its own. */
std::unique_ptr<OpenChooser> showChooser (const ChooserRequest& request, OpenChooser::Finished finished);
