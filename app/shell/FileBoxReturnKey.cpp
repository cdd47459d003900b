#include "app/shell/FileBoxReturnKey.h"

namespace
{
// Marks a file box already taken over, so its Return is wrapped only once.
const juce::Identifier takenOver ("tavrinChoosesTypedFile");
} // namespace

FileBoxReturnKey::FileBoxReturnKey()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FileBoxReturnKey::~FileBoxReturnKey()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FileBoxReturnKey::globalFocusChanged (juce::Component* focused)
{
    auto* fileBox = dynamic_cast<juce::TextEditor*> (focused);
    if (fileBox == nullptr || fileBox->getProperties().contains (takenOver))
        return;
    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (fileBox->getParentComponent()))
        takeOver (*fileBox, *browser);
}

void FileBoxReturnKey::takeOver (juce::TextEditor& fileBox, juce::FileBrowserComponent& browser)
{
    fileBox.getProperties().set (takenOver, true);
    fileBox.onReturnKey = [&fileBox, &browser, frameworkReturn = fileBox.onReturnKey]
    {
        if (! frameworkReturn)
            return;
        const bool choose = namesFileToChoose (browser, fileBox.getText());
        // The first moves the list to the file's folder and leaves its name in
        // the box; the second chooses that name, as a Return on a name does.
        frameworkReturn();
        if (choose)
            frameworkReturn();
    };
}

bool FileBoxReturnKey::namesFileToChoose (const juce::FileBrowserComponent& browser, const juce::String& typed)
{
    if (! typed.containsChar (juce::File::getSeparatorChar()))
        return false;
    const auto file = browser.getRoot().getChildFile (typed);
    return browser.isSaveMode() ? ! file.isDirectory() : file.existsAsFile();
}
