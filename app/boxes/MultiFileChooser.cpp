#include "app/boxes/MultiFileChooser.h"
#include "widgets/AnyCasePatterns.h"

namespace
{
juce::TextEditor* findFileBox (juce::Component& browser)
{
    for (auto* child : browser.getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*> (child))
            return box;
    return nullptr;
}
} // namespace

/** The framework's browser with its file box unlocked. The framework reads the
    picked files only while the box is locked, so each new pick is read with it
    locked and kept, together with the text the pick wrote into the box. */
class MultiFileChooser::Browser : public juce::FileBrowserComponent
{
public:
    Browser (const juce::File& startFolder, const juce::FileFilter* filter)
        : FileBrowserComponent (openMode | canSelectFiles | canSelectMultipleItems, startFolder, filter, nullptr),
          fileBox (findFileBox (*this))
    {
        if (fileBox != nullptr)
            fileBox->setReadOnly (false);
    }

    void selectionChanged() override
    {
        if (fileBox == nullptr)
            return FileBrowserComponent::selectionChanged();

        fileBox->setReadOnly (true);
        FileBrowserComponent::selectionChanged();
        picked.clear();
        for (int i = 0; i < getNumSelectedFiles(); ++i)
            picked.add (getSelectedFile (i));
        pickedText = fileBox->getText();
        fileBox->setReadOnly (false);
    }

    // Return or a double-click on a file chooses as Open does; the framework
    // checks first that what the box names exists, which a pick of several,
    // read through the unlocked box as one name, never does.
    void fileDoubleClicked (const juce::File& file) override
    {
        if (fileBox == nullptr || file.isDirectory())
            return FileBrowserComponent::fileDoubleClicked (file);

        fileBox->setReadOnly (true);
        FileBrowserComponent::fileDoubleClicked (file);
        fileBox->setReadOnly (false);
    }

    juce::Array<juce::File> getChosenFiles() const
    {
        if (fileBox == nullptr)
            return picked;

        const auto text = fileBox->getText();
        if (text == pickedText && ! picked.isEmpty())
            return picked;

        // Typed over the pick: an absolute path stands as it is, anything
        // else lies in the folder shown.
        const auto typed = text.trim();
        if (typed.isEmpty())
            return {};
        const auto file = getRoot().getChildFile (typed);
        if (! file.existsAsFile())
            return {};
        return { file };
    }

private:
    juce::TextEditor* const fileBox;
    juce::Array<juce::File> picked;
    juce::String pickedText;
};

MultiFileChooser::MultiFileChooser (const juce::String& title, const juce::File& startFolder, const juce::String& patterns)
    : filter (anyCasePatterns (patterns), {}, {}),
      browser (std::make_unique<Browser> (startFolder, &filter)),
      window (std::make_unique<juce::FileChooserDialogBox> (title, juce::String(), *browser, false, browser->findColour (juce::AlertWindow::backgroundColourId)))
{
}

MultiFileChooser::~MultiFileChooser() = default;

void MultiFileChooser::launch (Callback chosenFiles)
{
    chosen = std::move (chosenFiles);
    window->centreWithDefaultSize (nullptr);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([self = juce::WeakReference<MultiFileChooser> (this)] (int result)
                                                                        {
                                                                            if (auto* chooser = self.get())
                                                                                chooser->finished (result); }),
                             false);
}

juce::Array<juce::File> MultiFileChooser::getChosenFiles() const
{
    return browser->getChosenFiles();
}

bool MultiFileChooser::picksSeveralFiles (const juce::FileBrowserComponent& browser)
{
    return dynamic_cast<const Browser*> (&browser) != nullptr;
}

void MultiFileChooser::finished (int result)
{
    const auto files = result != 0 ? getChosenFiles() : juce::Array<juce::File>();
    window->setVisible (false);
    // The callback may delete this chooser.
    const auto callback = std::move (chosen);
    if (callback)
        callback (files);
}
